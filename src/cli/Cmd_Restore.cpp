#include "Cli_Config.h"
#include "Commands.h"
#include "history/Restore.h"

namespace vo {

namespace {

// restore CONFIG RECORD: the ParGen.xml of RECORD's snapshot becomes the configuration's, with the
// images sent with it; the files it replaces are kept as a record of their own, whose id is printed,
// to undo the restore.
int Run_Restore(Cli_Context& Context) {
    if (!Open_Config(Context, Context.Args.first()))
        return Exit_Failed;
    const Result<QString> Kept =
        Restore_Snapshot(Context.State.Project_Path, Context.State.ParGen_File, Context.Args.at(1));
    if (!Kept) {
        Context.Err << Context.State.Text(Msg_Restore_Failed) << Kept.Error() << '\n';
        return Exit_Failed;
    }
    Context.Out << "Restored ParGen.xml and the images of record " << Context.Args.at(1)
                << "; the files it replaced are kept as record " << *Kept << '\n';
    return Exit_Ok;
}

} // namespace

const Cli_Command& Restore_Command() {
    static const Cli_Command Command{
        .Name = QStringLiteral("restore"),
        .Usage = QStringLiteral("restore CONFIG RECORD"),
        .Summary =
            QStringLiteral("make the ParGen.xml of RECORD's snapshot the current one; the replaced files "
                           "are kept as a new record"),
        .Arguments = {QStringLiteral("CONFIG"), QStringLiteral("RECORD")},
        .Examples = {QStringLiteral("restore \"Plant 1\" 20261211-142233-120")},
        .Run = Run_Restore,
    };
    return Command;
}

} // namespace vo
