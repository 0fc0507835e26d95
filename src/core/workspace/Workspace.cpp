#include "Workspace.h"

#include "Configuration_Manage.h"
#include "shell/Shared_State.h"
#include "shell/Startup.h"
#include "util/Config_Path.h"
#include "util/Path_Join.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vo {

namespace {

// The longest folder name the file systems of this system take.
constexpr qsizetype Max_Name_Bytes = 255;

QString Fold_Ascii(const QString& Text) {
    QString Folded = Text;
    for (QChar& C : Folded) {
        if (C >= u'a' && C <= u'z')
            C = QChar(C.unicode() - (u'a' - u'A'));
    }
    return Folded;
}

void Open_As(Shared_State& State, const QString& Name, const QString& Path) {
    State.Project_Name = Name;
    State.Project_Path = Path;
    Set_Files(State);
}
// Why a name may not name a configuration folder: a message id with its argument, none when it may.
struct Broken_Rule {
    int Id = 0;
    QString Arg{};
};

#ifdef Q_OS_WIN
// A name Windows can give a folder as it is: none of the characters it refuses (":" would even
// name a stream or a drive), no reserved device name such as CON or COM1 with or without an
// extension, and no trailing full stop or blank, which it would silently drop.
Broken_Rule Broken_Windows_Rule(const QString& Name) {
    for (const QChar C : Name) {
        if (QStringLiteral("<>:\"|?*").contains(C))
            return {Msg_Name_Windows_Character, QString(C)};
    }
    if (Name.endsWith(u'.') || Name.endsWith(u' '))
        return {Msg_Name_Windows_End};
    static const QStringList Devices = {
        QStringLiteral("CON"),  QStringLiteral("PRN"),  QStringLiteral("AUX"),  QStringLiteral("NUL"),
        QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4"),
        QStringLiteral("COM5"), QStringLiteral("COM6"), QStringLiteral("COM7"), QStringLiteral("COM8"),
        QStringLiteral("COM9"), QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"),
        QStringLiteral("LPT4"), QStringLiteral("LPT5"), QStringLiteral("LPT6"), QStringLiteral("LPT7"),
        QStringLiteral("LPT8"), QStringLiteral("LPT9")};
    const QString Stem = Name.section(u'.', 0, 0).trimmed();
    if (Devices.contains(Fold_Ascii(Stem)))
        return {Msg_Name_Windows_Device, Stem};
    return {};
}
#endif

Broken_Rule Broken_Name_Rule(const QString& Name) {
    if (Name.isEmpty())
        return {Msg_Name_Is_Empty};
    if (!Is_Valid_File_Name(Name))
        return {Msg_Name_Not_Utf8};
    // Blanks only: Windows refuses such a folder name, and on any system it is no name to find again.
    if (!Is_Plain_Name(Name) || Name.trimmed().isEmpty())
        return {Msg_Name_Separator};
    // A line break, an escape or a mark that turns text around would break every list and table
    // that shows the name, and could drive the terminal that prints it.
    for (const QChar C : Name) {
        if (C.category() == QChar::Other_Control || C.category() == QChar::Other_Format)
            return {Msg_Name_Control};
    }
    if (Fold_Ascii(Name) == Fold_Ascii(QLatin1String(Trash_Folder_Name)))
        return {Msg_Name_Trash};
#ifdef Q_OS_WIN
    return Broken_Windows_Rule(Name);
#else
    return {};
#endif
}

} // namespace

void Open_Configuration(Shared_State& State, const QString& Name) {
    Open_As(State, Name, Name.isEmpty() ? QString() : Join_Path(State.Projects_Dir, Name));
}

void Open_Configuration_Folder(Shared_State& State, const QString& Path) {
    Open_As(State, QFileInfo(Path).fileName(), Path);
}

bool Is_Safe_Configuration_Name(const QString& Name) {
    return Broken_Name_Rule(Name).Id == 0;
}

Status Check_New_Configuration_Name(const Shared_State& State, const QString& Name) {
    if (Name.isEmpty())
        return Failure(State.Text(Msg_Name_Empty), Failure_Kind::Invalid);
    if (!Is_Safe_Configuration_Name(Name))
        return Failure(State.Text(Msg_Name_Refused), Failure_Kind::Invalid);
    if (QFileInfo(Join_Path(State.Projects_Dir, Name)).isDir())
        return Failure(State.Text(Msg_Name_Exists));
    return {};
}

Result<QString> Make_Configuration_Folder(const Shared_State& State, const QString& Name) {
    if (const Status Free = Check_New_Configuration_Name(State, Name); !Free)
        return Failure(Free.Error(), Free.Kind());
    const QString Path = Join_Path(State.Projects_Dir, Name);
    if (!QDir().mkdir(Path))
        return Failure(State.Text(Msg_Name_Refused), Failure_Kind::Invalid);
    // A configuration without its bin folder could never take its images: none is made at all.
    if (!QDir().mkdir(Join_Path(Path, QStringLiteral("bin")))) {
        QDir().rmdir(Path);
        return Failure(State.Text(Msg_Bin_Not_Created));
    }
    return Path;
}

Result<QString> Create_Configuration(Shared_State& State, const QString& Name) {
    Result<QString> Made = Make_Configuration_Folder(State, Name);
    if (Made)
        Open_Configuration(State, Name);
    return Made;
}

QString Name_Refusal_Reason(const Shared_State& State, const QString& Name) {
    if (const Broken_Rule Broken = Broken_Name_Rule(Name); Broken.Id != 0)
        return Broken.Arg.isEmpty() ? State.Text(Broken.Id) : State.Text(Broken.Id).arg(Broken.Arg);
    const QString Path = Join_Path(State.Projects_Dir, Name);
    const QString Shown = Cut_For_Message(QDir::toNativeSeparators(Path));
    const QFileInfo Entry(Path);
    if (Entry.exists() || Entry.isSymLink())
        return State.Text(Msg_Name_Not_Folder).arg(Shown);
    if (QFile::encodeName(Name).size() > Max_Name_Bytes)
        return State.Text(Msg_Name_Too_Long).arg(QFile::encodeName(Name).size()).arg(Max_Name_Bytes);
    return State.Text(Msg_Name_Not_Created).arg(Shown);
}

QStringList Load_Existing_Configuration(const QString& Projects_Dir) {
    QStringList Names =
        QDir(Projects_Dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // A folder whose name the system cannot spell could be listed but never opened.
    // Nor is the folder of deleted configurations one, where the system does not hide it.
    Names.removeIf([](const QString& Name) {
        return !Is_Valid_File_Name(Name) || Name == QLatin1String(Trash_Folder_Name);
    });
    return Names;
}

int Search_Open_Conf(const QStringList& SL, const QString& Name) {
    // Names differing only in case are different folders here: the exact one wins.
    if (const qsizetype Exact = SL.indexOf(Name); Exact >= 0)
        return static_cast<int>(Exact);
    const QString Wanted = Fold_Ascii(Name);
    for (qsizetype I = 0; I < SL.size(); ++I) {
        if (Fold_Ascii(SL[I]) == Wanted)
            return static_cast<int>(I);
    }
    return -1;
}

QString Open_Configuration_Name(const Shared_State& State) {
    const QString Prefix = State.Projects_Dir + Native_Separator();
    if (!State.Project_Open() || !State.Project_Path.startsWith(Prefix))
        return QString();
    return State.Project_Path.mid(Prefix.size());
}

} // namespace vo
