#include "Configuration_Manage.h"

#include "Workspace.h"
#include "history/Snapshot.h"
#include "image/Image_Files.h"
#include "shell/Shared_State.h"
#include "util/Config_Path.h"
#include "util/File_Save.h"
#include "util/Path_Join.h"
#include "util/Writer_Lock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace vo {

namespace {

QString Native(const QString& Path) {
    return QDir::toNativeSeparators(Path);
}

// The configuration Name as a folder of its own under PROJECTS, never through a link.
Result<QString> Existing_Folder(const Shared_State& State, const QString& Name) {
    const QString Path = Join_Path(State.Projects_Dir, Name);
    const QFileInfo Entry(Path);
    if (!Is_Safe_Configuration_Name(Name) || !Entry.isDir() || Entry.isSymLink())
        return Failure(State.Text(Msg_No_Configuration).arg(Cut_For_Message(Name)), Failure_Kind::Not_Found);
    return Path;
}

Failure Busy(const Shared_State& State, const Status& Locked) {
    return Failure(State.Text(Msg_Configuration_Busy) + Locked.Error(), Failure_Kind::Busy);
}

// Moves the configuration folder From to To when no other writer holds it, an update above all;
// To's folder is made first when missing.
Status Move_Unless_Held(const Shared_State& State, const QString& From, const QString& To) {
    {
        // Let go before the move: Windows moves no folder with a file open in it, and a lock file
        // that has moved could not be let go where it was taken.
        Writer_Lock Lock(Lock_Of::Configuration, From);
        if (const Status Locked = Lock.Acquire(); !Locked)
            return Busy(State, Locked);
    }
    const QString Parent = QFileInfo(To).absolutePath();
    if (!QFileInfo(Parent).isDir() && !QDir().mkdir(Parent))
        return Failure(QStringLiteral("the folder \"%1\" cannot be created").arg(Native(Parent)));
    if (!QDir().rename(From, To)) {
        // Windows refuses it while another writer keeps its lock file open.
        Writer_Lock Lock(Lock_Of::Configuration, From);
        if (const Status Locked = Lock.Acquire(std::chrono::milliseconds::zero()); !Locked)
            return Busy(State, Locked);
        return Failure(QStringLiteral("\"%1\" cannot be moved to \"%2\"").arg(Native(From), Native(To)));
    }
    // A writer that took the configuration between the check and the move gets it back where it was.
    Writer_Lock Moved(Lock_Of::Configuration, To);
    if (const Status Locked = Moved.Acquire(std::chrono::milliseconds::zero()); !Locked) {
        QDir().rename(To, From);
        return Busy(State, Locked);
    }
    return {};
}

// A name in the trash that no deleted configuration has yet: the name, else the name and the time.
QString Free_Trash_Entry(const QString& Trash, const QString& Name) {
    QString Entry = Join_Path(Trash, Name);
    if (!QFileInfo::exists(Entry) && !QFileInfo(Entry).isSymLink())
        return Entry;
    const QString Stamped =
        Name + u' ' + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    Entry = Join_Path(Trash, Stamped);
    for (int Next = 2; QFileInfo::exists(Entry) || QFileInfo(Entry).isSymLink(); ++Next)
        Entry = Join_Path(Trash, Stamped + u'-' + QString::number(Next));
    return Entry;
}

// PROJECTS/.trash, which must be a folder of its own when it is there.
Result<QString> Trash_Folder(const Shared_State& State) {
    const QString Trash = Join_Path(State.Projects_Dir, QLatin1String(Trash_Folder_Name));
    const QFileInfo Entry(Trash);
    if (Entry.isSymLink() || (Entry.exists() && !Entry.isDir()))
        return Failure(QStringLiteral("\"%1\" is not a folder of this program: remove it, then try again")
                           .arg(Native(Trash)));
    return Trash;
}

} // namespace

Status Copy_Configuration(Shared_State& State, const QString& Name, const QString& New_Name) {
    const Result<QString> From = Existing_Folder(State, Name);
    if (!From)
        return From.Why();
    if (const Status Free = Check_New_Configuration_Name(State, New_Name); !Free)
        return Free.Why();
    Result<Config_Files> Files = Failure(QString());
    {
        // Read as one: a writer of the original never leaves the copy half old, half new.
        Writer_Lock Lock(Lock_Of::Configuration, *From);
        if (const Status Locked = Lock.Acquire(); !Locked)
            return Busy(State, Locked);
        // A file linked from outside is not the configuration's to hand on.
        const QString From_Bin = Bin_Folder(*From);
        for (const QString& File : {Join_Path(*From, QStringLiteral("ParGen.xml")), Bank_File_Path(From_Bin),
                                    BankK_File_Path(From_Bin)}) {
            if (const Status Inside = Stays_Inside(File, *From); !Inside)
                return Inside.Why();
        }
        Files = Read_Config_Files(*From, false);
    }
    if (!Files)
        return Files.Why();
    const Result<QString> Made = Make_Configuration_Folder(State, New_Name);
    if (!Made)
        return Made.Why();
    const QString Bin = Bin_Folder(*Made);
    for (const auto& [Bytes, Path] :
         {std::pair{Files->ParGen, Join_Path(*Made, QStringLiteral("ParGen.xml"))},
          std::pair{Files->Bank, Bank_File_Path(Bin)}, std::pair{Files->BankK, BankK_File_Path(Bin)}}) {
        if (!Bytes)
            continue;
        if (const Status Saved = Save_File_Atomic(Path, *Bytes); !Saved) {
            // A copy is whole or not there at all; the folder is the one just made.
            QDir(*Made).removeRecursively();
            return Saved.Why();
        }
    }
    return {};
}

Status Rename_Configuration(Shared_State& State, const QString& Name, const QString& New_Name) {
    const Result<QString> From = Existing_Folder(State, Name);
    if (!From)
        return From.Why();
    if (const Status Free = Check_New_Configuration_Name(State, New_Name); !Free)
        return Free.Why();
    const bool Was_Open = State.Project_Path == *From;
    if (const Status Moved = Move_Unless_Held(State, *From, Join_Path(State.Projects_Dir, New_Name)); !Moved)
        return Moved.Why();
    if (Was_Open)
        Open_Configuration(State, New_Name);
    return {};
}

Status Delete_Configuration(Shared_State& State, const QString& Name) {
    const Result<QString> From = Existing_Folder(State, Name);
    if (!From)
        return From.Why();
    const Result<QString> Trash = Trash_Folder(State);
    if (!Trash)
        return Trash.Why();
    const bool Was_Open = State.Project_Path == *From;
    if (const Status Moved = Move_Unless_Held(State, *From, Free_Trash_Entry(*Trash, Name)); !Moved)
        return Moved.Why();
    if (Was_Open)
        Open_Configuration(State, QString());
    return {};
}

Status Empty_Trash(const Shared_State& State) {
    const Result<QString> Trash = Trash_Folder(State);
    if (!Trash)
        return Trash.Why();
    // Links in it are removed, never followed.
    if (QFileInfo::exists(*Trash) && !QDir(*Trash).removeRecursively())
        return Failure(QStringLiteral("some of \"%1\" could not be removed").arg(Native(*Trash)));
    return {};
}

bool Trash_Holds_Anything(const Shared_State& State) {
    const QDir Trash(Join_Path(State.Projects_Dir, QLatin1String(Trash_Folder_Name)));
    return !Trash.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace vo
