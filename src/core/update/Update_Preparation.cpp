/*
 * Runs the checks an update needs before it starts. Both functions test the parameters first, then
 * build the bank images from ParGen_File. Images_Would_Pass only checks the built images in
 * memory, while Prepare_Update builds them through Build_And_Save_Images and then reads the device
 * type.
 */
#include "Update_Preparation.h"

#include "Device_Type.h"
#include "Update_Session.h"
#include "image/Image_Check.h"
#include "image/Image_Save.h"
#include "shell/Shared_State.h"

namespace vo {

Status Images_Would_Pass(const Shared_State& State) {
    if (const Status Fit = Parameters_Fit(State); !Fit)
        return Fit.Why();
    const Image_Build Built = Build_Image(State.ParGen_File);
    if (!Built)
        return Built.Why();
    if (const Status Fit = Check_Sendable_Images(Built->Bank_Bytes(), Built->BankK_Bytes()); !Fit)
        return Failure(State.Text(Msg_Images_Unfit) + Fit.Error());
    return {};
}

Result<Update_Mode> Prepare_Update(const Shared_State& State) {
    if (const Status Saved = Parameters_Saved(State); !Saved)
        return Saved.Why();
    const Image_Build Built = Build_And_Save_Images(State);
    if (!Built)
        return Built.Why();
    return Get_DevideType(State.ParGen_File);
}

} // namespace vo
