/*
 * Runs the copy, rename, delete and empty-trash commands as thin wrappers over the workspace
 * functions. Copy and rename first test the new name with Check_New_Configuration_Name. All four
 * pass the Status of the workspace call through Report, which prints a language-table message with
 * the reason and turns the Status into an exit code. Each command's descriptor is a function-local
 * static built on first use.
 */
#include "Cli_Config.h"
#include "Commands.h"
#include "workspace/Configuration_Manage.h"
#include "workspace/Workspace.h"

namespace vo {

namespace {

// The message of a failed copy, rename or deletion, with the reason.
int Report(Cli_Context& Context, int Message, const Status& Done) {
    // A successful operation prints nothing.
    if (Done)
        return Exit_Ok;
    // The language-table text is followed directly by the reason, with no separator inserted.
    Context.Err << Context.State.Text(Message) << Terminal_Text(Done.Error()) << '\n';
    return Exit_Failed;
}

// A new name refused as the new-configuration dialog refuses it, and why.
bool New_Name_Free(Cli_Context& Context, const QString& New_Name) {
    // Any failure prints its error; only an Invalid name adds a second line from
    // Name_Refusal_Reason.
    const Status Free = Check_New_Configuration_Name(Context.State, New_Name);
    if (Free)
        return true;
    Context.Err << Free.Error() << '\n';
    if (Free.Kind() == Failure_Kind::Invalid)
        Context.Problem() << Name_Refusal_Reason(Context.State, New_Name) << '\n';
    return false;
}

int Run_Copy(Cli_Context& Context) {
    // The second argument is the new name; the descriptors declare two arguments for copy and
    // rename.
    const QString& New_Name = Context.Args.at(1);
    if (!New_Name_Free(Context, New_Name))
        return Exit_Failed;
    // The copy is not attempted when the name check fails; the source is the first argument.
    return Report(Context, Msg_Not_Copied, Copy_Configuration(Context.State, Context.Args.first(), New_Name));
}

int Run_Rename(Cli_Context& Context) {
    const QString& New_Name = Context.Args.at(1);
    if (!New_Name_Free(Context, New_Name))
        return Exit_Failed;
    return Report(Context, Msg_Not_Renamed,
                  Rename_Configuration(Context.State, Context.Args.first(), New_Name));
}

// Delete takes a single name and needs no name check.
int Run_Delete(Cli_Context& Context) {
    return Report(Context, Msg_Not_Deleted, Delete_Configuration(Context.State, Context.Args.first()));
}

// Works on the whole trash and takes no arguments.
int Run_Empty_Trash(Cli_Context& Context) {
    return Report(Context, Msg_Trash_Not_Emptied, Empty_Trash(Context.State));
}

} // namespace

const Cli_Command& Copy_Command() {
    // Built once on first call; the returned reference stays valid for the rest of the program.
    static const Cli_Command Command{
        .Name = QStringLiteral("copy"),
        .Usage = QStringLiteral("copy NAME NEW_NAME"),
        .Summary = QStringLiteral("make a new configuration from the parameters and images of another; its "
                                  "history and commissioning data stay behind"),
        .Arguments = {QStringLiteral("NAME"), QStringLiteral("NEW_NAME")},
        .Examples = {QStringLiteral("copy \"Plant 1\" \"Plant 2\"")},
        .Run = Run_Copy,
    };
    return Command;
}

const Cli_Command& Rename_Command() {
    // Built once on first call, like the copy descriptor.
    static const Cli_Command Command{
        .Name = QStringLiteral("rename"),
        .Usage = QStringLiteral("rename NAME NEW_NAME"),
        .Summary =
            QStringLiteral("rename a configuration with its history; refused while it is being updated"),
        .Arguments = {QStringLiteral("NAME"), QStringLiteral("NEW_NAME")},
        .Examples = {QStringLiteral("rename \"Plant 2\" \"Plant 2 spare\"")},
        .Run = Run_Rename,
    };
    return Command;
}

const Cli_Command& Delete_Command() {
    // Built once on first call, like the copy descriptor.
    static const Cli_Command Command{
        .Name = QStringLiteral("delete"),
        .Usage = QStringLiteral("delete NAME"),
        .Summary = QStringLiteral(
            "move a configuration into PROJECTS/.trash, from where \"empty-trash\" removes it"),
        .Arguments = {QStringLiteral("NAME")},
        .Examples = {QStringLiteral("delete \"Plant 2 spare\"")},
        .Run = Run_Delete,
    };
    return Command;
}

const Cli_Command& Empty_Trash_Command() {
    // Declares no Arguments, unlike the other three commands.
    static const Cli_Command Command{
        .Name = QStringLiteral("empty-trash"),
        .Usage = QStringLiteral("empty-trash"),
        .Summary =
            QStringLiteral("remove the deleted configurations in PROJECTS/.trash from the disk for good"),
        .Examples = {QStringLiteral("empty-trash")},
        .Run = Run_Empty_Trash,
    };
    return Command;
}

} // namespace vo
