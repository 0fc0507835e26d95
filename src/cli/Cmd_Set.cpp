#include "Cli_Config.h"
#include "Cli_Main.h"
#include "Commands.h"
#include "params/Par_Gen_Assign.h"
#include "params/Par_Gen_File.h"
#include "util/Config_Path.h"
#include "util/Writer_Lock.h"

namespace vo {

namespace {

// set CONFIG Element=value ...: the changes in the order given, as a user makes them in the
// dialog, then OK: the checks, and ParGen.xml written only when they pass.
int Run_Set(Cli_Context& Context) {
    const QStringList Changes = Context.Args.mid(1);
    for (const QString& Change : Changes) {
        if (!Change.contains(u'=')) {
            Context.Problem() << '"' << Cut_For_Message(Change) << "\" is not of the form Element=value\n";
            return Usage_Error(Context);
        }
    }
    if (!Open_Config(Context, Context.Args.first()))
        return Exit_Failed;
    // Read, changed and written under the lock: a second writer's change is never lost.
    Writer_Lock Lock(Lock_Of::Configuration, Context.State.Project_Path);
    if (const Status Locked = Lock.Acquire(); !Locked) {
        Context.Problem() << Context.State.Text(Msg_Configuration_Busy) << Locked.Error() << '\n';
        return Exit_Failed;
    }
    std::optional<Par_Gen> Set = Load_Open_Config(Context, Par_Reading::To_Change);
    if (!Set)
        return Exit_Failed;
    // A stored value outside its list reads as nothing chosen: saved so, the user's value would be
    // gone without a word. Replacing it is another matter.
    QStringList Named;
    for (const QString& Change : Changes)
        Named.append(Change.left(Change.indexOf(u'=')));
    if (const Status Stored = Stored_Lists_Read_As_They_Stand(Context.State.ParGen_File, Named); !Stored) {
        Context.Problem() << Stored.Error() << "; give it a value of its list to replace it\n";
        return Exit_Failed;
    }
    for (const QString& Change : Changes) {
        if (const Status Applied = Apply_Par_Gen_Text(*Set, Change); !Applied) {
            Context.Problem() << Applied.Error() << '\n';
            return Exit_Failed;
        }
    }
    if (Run_Checks(Context, *Set) != 0)
        return Exit_Failed;
    if (const Status Saved = Save_Par_Gen(*Set, Context.State.ParGen_File); !Saved) {
        Context.Problem() << Saved.Error() << '\n';
        return Exit_Failed;
    }
    return Exit_Ok;
}

} // namespace

const Cli_Command& Set_Command() {
    static const Cli_Command Command{
        .Name = QStringLiteral("set"),
        .Usage = QStringLiteral("set CONFIG Element=value ..."),
        .Summary =
            QStringLiteral("change parameters, by their element names as \"show\" prints them; saved only "
                           "when the checks of the parameter dialog pass"),
        .Arguments = {QStringLiteral("CONFIG"), QStringLiteral("Element=value")},
        .Repeats = true,
        .Examples = {QStringLiteral("set \"Plant 1\" BAUD_RTU=3 PAR_RTU=2")},
        .Run = Run_Set,
    };
    return Command;
}

} // namespace vo
