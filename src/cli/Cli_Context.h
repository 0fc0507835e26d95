#pragma once

#include "shell/Shared_State.h"

#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>

namespace vo {

struct Cli_Command;

// The name the command line's messages begin with.
inline constexpr QLatin1StringView Cli_Name{"vo40913-cli"};

// What every command gets: the shared state beside the executable with its language loaded, the
// command's positional arguments and parsed options, and the two output streams (UTF-8).
struct Cli_Context {
    Shared_State State;
    const Cli_Command& Command;
    QStringList Args;
    const QCommandLineParser& Options;
    QTextStream& Out;
    QTextStream& Err;

    bool Is_Set(const char* Option) const { return Options.isSet(QLatin1String(Option)); }
    QString Value(const char* Option) const { return Options.value(QLatin1String(Option)); }

    // Standard error, with the program's name in front of the line to come.
    QTextStream& Problem() const { return Err << Cli_Name << ": "; }
};

// Exit statuses of every command.
inline constexpr int Exit_Ok = 0;
inline constexpr int Exit_Failed = 1;
inline constexpr int Exit_Usage = 2;

} // namespace vo
