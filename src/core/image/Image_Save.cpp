#include "Image_Save.h"

#include "Image_Check.h"
#include "Image_Files.h"
#include "params/Par_Gen_Check.h"
#include "params/Par_Gen_File.h"
#include "shell/Shared_State.h"
#include "util/Text_Convert.h"
#include "util/Writer_Lock.h"

#include <QFileInfo>

namespace vo {

Status Parameters_Saved(const Shared_State& State) {
    if (QFileInfo::exists(State.ParGen_File))
        return {};
    return Failure(State.Text(Msg_Parameters_Never_Saved));
}

Status Parameters_Fit(const Shared_State& State) {
    const Result<Par_Gen> Set = Load_Par_Gen_To_Change(State.ParGen_File);
    if (!Set)
        return Set.Why();
    if (const Status Stored = Stored_Lists_Read_As_They_Stand(State.ParGen_File); !Stored)
        return Stored.Why();
    // The master's TimeOut fills 16 bits: 65537 ms would go out as 1 ms.
    const Par_Gen_View View = Shown_View(*Set);
    const bool RTU_Master = View.RTU_TimeOut_Shown;
    const std::optional<int> TimeOut = Text_To_Int(RTU_Master ? Set->TO_RTU : Set->TO_ASCII);
    if (TimeOut && (*TimeOut < 1 || *TimeOut > Max_TimeOut))
        return Failure(State.Text(RTU_Master ? Msg_RTU_TimeOut : Msg_ASCII_TimeOut), Failure_Kind::Invalid);
    // The address bytes a device with Ethernet port reads, the gateway's while it is enabled: each
    // must fit its byte, as the dialog checks it.
    constexpr std::size_t Gateway_First = 8;
    if (View.Ethernet_Shown)
        for (std::size_t Byte = 0; Byte < Address_Bytes.size(); ++Byte) {
            const std::optional<int> Value = Text_To_Int((*Set).*Address_Bytes[Byte]);
            if ((Byte < Gateway_First || Set->Ethernet_EN_GAT) && (!Value || *Value < 0 || *Value > 255))
                return Failure(State.Text(Msg_Address_Byte + static_cast<int>(Byte)), Failure_Kind::Invalid);
        }
    return {};
}

Image_Build Build_And_Save_Images(const Shared_State& State) {
    if (!State.Project_Open())
        return Failure(QStringLiteral("No configuration is open"));
    // The parameters read and the images written belong together: no other writer in between.
    Writer_Lock Lock(Lock_Of::Configuration, State.Project_Path);
    if (const Status Locked = Lock.Acquire(); !Locked)
        return Failure(State.Text(Msg_Configuration_Busy) + Locked.Error(), Locked.Kind());
    if (const Status Saved = Parameters_Saved(State); !Saved)
        return Saved.Why();
    if (const Status Fit = Parameters_Fit(State); !Fit)
        return Fit.Why();
    Image_Build Build = Build_Image(State.ParGen_File);
    if (!Build)
        return Build;
    if (const Status Fit = Check_Sendable_Images(Build->Bank_Bytes(), Build->BankK_Bytes()); !Fit)
        return Failure(State.Text(Msg_Images_Unfit) + Fit.Error(), Failure_Kind::Invalid);
    if (const Status Saved = Save_Image_Files(*Build, Bin_Folder(State.Project_Path)); !Saved)
        return Saved.Why();
    return Build;
}

} // namespace vo
