#include "Cli_Config.h"
#include "Commands.h"
#include "util/Config_Path.h"
#include "workspace/Workspace.h"

#include <QDir>
#include <QFileInfo>

namespace vo {

namespace {

// new [--] NAME: a new configuration folder under the rules and messages of the new-configuration
// dialog; its path on standard output. A name that begins with "-" is taken for a mistyped option
// unless it follows "--": a configuration named "--help" is one nobody meant to make.
int Run_New(Cli_Context& Context) {
    // The graphical program makes PROJECTS at start-up; without it every name would be refused
    // with a message about the name.
    const QString& Projects_Dir = Context.State.Projects_Dir;
    if (!QFileInfo(Projects_Dir).isDir() && !QDir().mkdir(Projects_Dir)) {
        Context.Problem() << "cannot create the folder \"" << Projects_Dir << "\"\n";
        return Exit_Failed;
    }
    const QString& Name = Context.Args.first();
    const Result<QString> Created = Create_Configuration(Context.State, Name);
    if (!Created) {
        Context.Err << Created.Error() << '\n';
        if (Created.Kind() == Failure_Kind::Invalid)
            Context.Problem() << Name_Refusal_Reason(Context.State, Name) << '\n';
        return Exit_Failed;
    }
    Context.Out << *Created << '\n';
    return Exit_Ok;
}

} // namespace

const Cli_Command& New_Command() {
    static const Cli_Command Command{
        .Name = QStringLiteral("new"),
        .Usage = QStringLiteral("new [--] NAME"),
        .Summary = QStringLiteral("create a configuration under PROJECTS and print its folder (a NAME that "
                                  "begins with \"-\" after \"--\")"),
        .Arguments = {QStringLiteral("NAME")},
        .Examples = {QStringLiteral("new \"Plant 1\""), QStringLiteral("new -- -spare")},
        .Run = Run_New,
    };
    return Command;
}

} // namespace vo
