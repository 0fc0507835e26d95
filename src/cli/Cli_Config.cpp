/*
 * Turns the CONFIG argument of a command into a configuration folder, opens it in the shared state
 * and loads its parameters, reporting each failure on standard error after the program's name.
 * Load_Config runs Open_Config and then Load_Open_Config, which reads State.ParGen_File as the
 * open step left it, so a load must follow a successful open. Terminal_Text escapes outside text
 * before it is shown, and Run_Checks runs the confirmation checks and prints the message that
 * fails.
 */
#include "Cli_Config.h"

#include "params/Par_Gen_Check.h"
#include "params/Par_Gen_File.h"
#include "shell/Startup.h"
#include "util/Config_Path.h"
#include "util/Path_Join.h"
#include "workspace/Workspace.h"

#include <QDir>
#include <QFileInfo>

namespace vo {

namespace {

// No configuration name holds a separator, so a value with one can only be a path.
bool Is_Path(const QString& Config) {
    return Config.contains(u'/') || Config.contains(Native_Separator());
}

} // namespace

bool Open_Config(Cli_Context& Context, const QString& Config) {
    Shared_State& State = Context.State;
    QString Path;
    // The encoding is checked first, before the path test or the name test looks at the text.
    if (!Is_Valid_File_Name(Config)) {
        Context.Problem() << '"' << Cut_For_Message(Config)
                          << "\" holds bytes that are not valid in the file system's encoding (UTF-8)\n";
        return false;
    }
    // A path is cleaned and given native separators, so "a//b/../c" becomes "a/c" ("a\c" on
    // Windows); a name is joined to Projects_Dir only if Is_Safe_Configuration_Name accepts it.
    if (Is_Path(Config)) {
        Path = QDir::toNativeSeparators(QDir::cleanPath(Config));
    } else if (Is_Safe_Configuration_Name(Config)) {
        Path = Join_Path(State.Projects_Dir, Config);
    } else {
        Context.Problem() << '"' << Cut_For_Message(Config)
                          << "\" is not a configuration name (a folder path must contain \"/\")\n";
        return false;
    }
    if (!QFileInfo(Path).isDir()) {
        Context.Problem() << "no configuration folder \"" << Cut_For_Message(Path) << "\"\n";
        return false;
    }
    // A path could name any folder: only one that looks like a configuration is one.
    if (const Status Is_Configuration = Is_Path(Config) ? Is_Configuration_Folder(Path) : Status();
        !Is_Configuration) {
        Context.Problem() << Is_Configuration.Error() << '\n';
        return false;
    }
    Open_Configuration_Folder(State, Path);
    return true;
}

QString Terminal_Text(const QString& Text) {
    QString Safe;
    Safe.reserve(Text.size());
    for (qsizetype I = 0; I < Text.size(); ++I) {
        const QChar C = Text[I];
        const char16_t Code = C.unicode();
        // A valid surrogate pair is copied whole and both of its units are consumed, so only a
        // lone surrogate reaches the escapes below.
        if (C.isHighSurrogate() && I + 1 < Text.size() && Text[I + 1].isLowSurrogate()) {
            Safe += C;
            Safe += Text[++I];
            continue;
        }
        const bool Turning = (Code >= 0x202A && Code <= 0x202E) || (Code >= 0x2066 && Code <= 0x2069) ||
                             Code == 0x200E || Code == 0x200F || Code == 0x061C;
        if (Code < 0x20 || Code == 0x7F || (Code >= 0x80 && Code < 0xA0))
            Safe += QStringLiteral("\\x%1").arg(static_cast<int>(Code), 2, 16, QChar(u'0'));
        else if (Turning || C.isSurrogate())
            Safe += QStringLiteral("\\u%1").arg(static_cast<int>(Code), 4, 16, QChar(u'0'));
        else
            Safe += C;
    }
    return Safe;
}

void Print_Message(Cli_Context& Context, int Id) {
    Context.Err << Context.State.Text(Id) << '\n';
}

std::optional<Par_Gen> Load_Config(Cli_Context& Context, const QString& Config, Par_Reading Reading) {
    if (!Open_Config(Context, Config))
        return std::nullopt;
    return Load_Open_Config(Context, Reading);
}

std::optional<Par_Gen> Load_Open_Config(Cli_Context& Context, Par_Reading Reading) {
    const QString& File = Context.State.ParGen_File;
    Result<Par_Gen> Loaded =
        Reading == Par_Reading::As_Dialog ? Load_Par_Gen(File) : Load_Par_Gen_To_Change(File);
    if (!Loaded) {
        Context.Problem() << Loaded.Error() << '\n';
        return std::nullopt;
    }
    // Moves the value out of the Result instead of copying it.
    return *std::move(Loaded);
}

void Hint_Saving_Parameters(Cli_Context& Context) {
    Context.Problem() << "on the command line, set CONFIG Element=value saves them (show CONFIG prints the "
                         "values the dialog would show)\n";
}

int Run_Checks(Cli_Context& Context, const Par_Gen& Set) {
    const int Id = Controllo_Dati(Set, Shown_View(Set));
    // Id 0 means the checks pass, and nothing is printed then.
    if (Id != 0)
        Print_Message(Context, Id);
    return Id;
}

} // namespace vo
