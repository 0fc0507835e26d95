// Any text through Split_IP_Address, as a remembered device address is read back.
#include "Fuzz_Input.h"
#include "Fuzz_Require.h"
#include "update/Ip_Address.h"
#include "util/Text_Convert.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const QString Text = QString::fromUtf8(vo_fuzz::Input_Bytes(Data, Size));
    const vo::Result<vo::IP_Parts> Parts = vo::Split_IP_Address(Text);
    if (!Parts)
        return 0;
    for (const QString& Part : *Parts) {
        const std::optional<int> Value = vo::Text_To_Int(Part);
        vo_fuzz::Require(Value && *Value >= 0 && *Value <= 255, "an accepted part is a byte");
        vo_fuzz::Require(Part == vo::Trim_Text(Part), "an accepted part is trimmed");
    }
    const vo::IP_Parts& P = *Parts;
    const vo::Result<vo::IP_Parts> Again = vo::Split_IP_Address(vo::Join_IP_Address(P[0], P[1], P[2], P[3]));
    vo_fuzz::Require(static_cast<bool>(Again), "the joined parts split again");
    vo_fuzz::Require(*Again == P, "the joined parts split into the same parts");
    return 0;
}
