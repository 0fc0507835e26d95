/*
 * Changes a configuration's commissioning data from key=value arguments. Every argument is checked
 * for its form first; then the configuration is opened, locked, read, changed in the order given
 * and saved. If any step fails, the command stops with a message and saves nothing.
 */
#include "Cli_Config.h"
#include "Cli_Main.h"
#include "Commands.h"
#include "history/Commissioning_Info.h"
#include "util/Config_Path.h"
#include "util/Writer_Lock.h"

namespace vo {

namespace {

// set-info CONFIG key=value ...: the commissioning data the report prints, changed in the order
// given and saved only when every value fits.
int Run_Set_Info(Cli_Context& Context) {
    // Checking the form before opening or locking anything means a typo fails as a usage error and
    // touches no file.
    for (const QString& Change : Context.Args.mid(1)) {
        if (!Change.contains(u'=')) {
            Context.Problem() << '"' << Cut_For_Message(Change) << "\" is not of the form key=value\n";
            return Usage_Error(Context);
        }
    }
    // Open_Config sets the Project_Path that the lock, the read and the save use.
    if (!Open_Config(Context, Context.Args.first()))
        return Exit_Failed;
    const QString& Project = Context.State.Project_Path;
    // The same lock as the parameters: two writers never lose each other's change.
    Writer_Lock Lock(Lock_Of::Configuration, Project);
    if (const Status Locked = Lock.Acquire(); !Locked) {
        Context.Problem() << Context.State.Text(Msg_Configuration_Busy) << Locked.Error() << '\n';
        return Exit_Failed;
    }
    // Reading happens after the lock is taken, so the changes apply to the data as last saved.
    Result<Commissioning_Info> Info = Read_Commissioning_Info(Project);
    if (!Info) {
        Context.Problem() << Info.Error() << '\n';
        return Exit_Failed;
    }
    for (const QString& Change : Context.Args.mid(1)) {
        // One refused change ends the command before the save, so the changes already applied in
        // memory are dropped.
        if (const Status Applied = Set_Info_Text(*Info, Change); !Applied) {
            Context.Problem() << Applied.Error() << '\n';
            return Exit_Failed;
        }
    }
    if (const Status Saved = Save_Commissioning_Info(Project, *Info); !Saved) {
        // The save's own error text follows the translated message that says the data was not
        // saved.
        Context.Problem() << Context.State.Text(Msg_Info_Not_Saved) << Saved.Error() << '\n';
        return Exit_Failed;
    }
    return Exit_Ok;
}

} // namespace

const Cli_Command& Set_Info_Command() {
    static const Cli_Command Command{
        .Name = QStringLiteral("set-info"),
        .Usage = QStringLiteral("set-info CONFIG key=value ..."),
        .Summary = QStringLiteral("change the commissioning data the report prints; keys: customer, site, "
                                  "plant_tag, serial_number, technician, notes"),
        .Arguments = {QStringLiteral("CONFIG"), QStringLiteral("key=value")},
        .Repeats = true,
        .Examples = {QStringLiteral("set-info \"Plant 1\" customer=\"Acme Water\" technician=\"J. Rossi\"")},
        .Run = Run_Set_Info,
    };
    return Command;
}

} // namespace vo
