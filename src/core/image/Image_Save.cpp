#include "Image_Save.h"

#include "Image_Check.h"
#include "Image_Files.h"
#include "shell/Shared_State.h"
#include "util/Writer_Lock.h"

#include <QFileInfo>

namespace vo {

Status Parameters_Saved(const Shared_State& State) {
    if (QFileInfo::exists(State.ParGen_File))
        return {};
    return Failure(State.Text(Msg_Parameters_Never_Saved));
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
