/*
 * Looks up commands by name and builds the shared --json option, whose help text names what the
 * command prints.
 */
#include "Commands.h"

namespace vo {

const Cli_Command* Find_Command(const Command_List& Commands, const QString& Name) {
    for (const Cli_Command* Command : Commands) {
        // The match is exact and case-sensitive, and an unknown name gives null.
        if (Name == Command->Name)
            return Command;
    }
    return nullptr;
}

QCommandLineOption Json_Option(const char* What) {
    return QCommandLineOption(QStringLiteral("json"), QStringLiteral("print ") + QLatin1String(What) +
                                                          QStringLiteral(" as one JSON document"));
}

} // namespace vo
