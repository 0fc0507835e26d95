#include "Cli_Config.h"
#include "Commands.h"
#include "image/Image_Files.h"
#include "image/Image_Save.h"

namespace vo {

namespace {

// build CONFIG: the configuration's images, built and written as the update step does it; their
// paths and sizes on standard output. What an update would refuse (parameters never saved, images
// no device could use) is refused here too, and the old images stay.
int Run_Build(Cli_Context& Context) {
    if (!Open_Config(Context, Context.Args.first()))
        return Exit_Failed;
    const Image_Build Build = Build_And_Save_Images(Context.State);
    if (!Build) {
        Context.Problem() << Build.Error() << '\n';
        if (!Parameters_Saved(Context.State))
            Hint_Saving_Parameters(Context);
        return Exit_Failed;
    }
    const QString Bin = Bin_Folder(Context.State.Project_Path);
    Context.Out << Bank_File_Path(Bin) << ": " << Build->Bank_Length << " bytes\n"
                << BankK_File_Path(Bin) << ": " << Build->BankK_Length << " bytes\n";
    return Exit_Ok;
}

} // namespace

const Cli_Command& Build_Command() {
    static const Cli_Command Command{
        .Name = QStringLiteral("build"),
        .Usage = QStringLiteral("build CONFIG"),
        .Summary =
            QStringLiteral("compile ParGen.xml into bin/bank.bin and bin/bankK.bin, as an update does"),
        .Arguments = {QStringLiteral("CONFIG")},
        .Examples = {QStringLiteral("build \"Plant 1\"")},
        .Run = Run_Build,
    };
    return Command;
}

} // namespace vo
