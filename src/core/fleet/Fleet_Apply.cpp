#include "Fleet_Apply.h"

#include "params/Par_Gen_File.h"
#include "shell/Shared_State.h"
#include "util/File_Read.h"
#include "util/File_Save.h"
#include "util/Path_Join.h"
#include "util/Writer_Lock.h"
#include "workspace/Workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace vo {

namespace {

QString Par_Gen_Path(const QString& Folder) {
    return Join_Path(Folder, QStringLiteral("ParGen.xml"));
}

// How to put a written row back: remove the configuration it made, or write its old file again.
struct Undo {
    QString Name;
    QString Folder;
    bool Created = false;
    std::optional<QByteArray> Old_File; // none: there was no ParGen.xml
    QByteArray Written;                 // the file as this plan wrote it
};

// Removes a configuration folder made for a row, its lock (held) let go last: the folder's files,
// then the lock, then the folder, which another writer that has taken the lock since keeps.
Status Remove_Made_Folder(const QString& Folder, Writer_Lock& Lock) {
    const QString Lock_Name = QFileInfo(Lock_File(Lock_Of::Configuration, Folder)).fileName();
    bool Removed = true;
    const QFileInfoList Entries =
        QDir(Folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& Entry : Entries) {
        if (Entry.fileName() == Lock_Name)
            continue;
        // Links are removed, never followed.
        Removed = (Entry.isDir() && !Entry.isSymLink() ? QDir(Entry.filePath()).removeRecursively()
                                                       : QFile::remove(Entry.filePath())) &&
                  Removed;
    }
    Lock.Release();
    if (!Removed || !QDir().rmdir(Folder))
        return Failure(QStringLiteral("\"%1\" could not be removed").arg(QDir::toNativeSeparators(Folder)));
    return {};
}

// Puts a written row back under the configuration's lock, without waiting for it: a writer that
// holds it now, or has changed the file since, keeps its work, and the row is said not put back.
Status Put_Back(const Shared_State& State, const Undo& Step) {
    Writer_Lock Lock(Lock_Of::Configuration, Step.Folder);
    if (const Status Locked = Lock.Acquire(std::chrono::milliseconds(0)); !Locked)
        return Failure(State.Text(Msg_Configuration_Busy) + Locked.Error());
    const QString File = Par_Gen_Path(Step.Folder);
    const File_Bytes Now = Read_File_Bounded(File, Xml_File_Cap);
    if (!Now || *Now != Step.Written)
        return Failure(QStringLiteral("\"%1\" was changed by another writer since: left as it stands")
                           .arg(QDir::toNativeSeparators(File)));
    if (Step.Created)
        return Remove_Made_Folder(Step.Folder, Lock);
    if (!Step.Old_File)
        return QFile::remove(File)
                   ? Status()
                   : Failure(
                         QStringLiteral("\"%1\" could not be removed").arg(QDir::toNativeSeparators(File)));
    return Save_Configuration_File(File, *Step.Old_File, Step.Folder);
}

// Writes one checked row under its configuration's lock; Step tells how to put it back.
Status Write_Row(const Shared_State& State, const Plan_Row& Row, const Known_Configurations& Known,
                 Applied_Row& Done, std::optional<Undo>& Step) {
    const QString Folder = Join_Path(State.Projects_Dir, Row.Name);
    bool Created = false;
    // The window makes PROJECTS at its start; a plan may come first.
    if (!QFileInfo(State.Projects_Dir).isDir() && !QDir().mkdir(State.Projects_Dir))
        return Failure(QStringLiteral("the folder \"%1\" cannot be created")
                           .arg(QDir::toNativeSeparators(State.Projects_Dir)));
    if (!QFileInfo(Folder).isDir()) {
        const Result<QString> Made = Make_Configuration_Folder(State, Row.Name);
        if (!Made)
            return Made.Why();
        Created = true;
    }
    Writer_Lock Lock(Lock_Of::Configuration, Folder);
    const auto Fail = [&](const QString& Why) -> Status {
        // A configuration made for this row is not left behind empty.
        if (Created && Lock.Held()) {
            if (const Status Removed = Remove_Made_Folder(Folder, Lock); !Removed)
                return Failure(Why + QStringLiteral("; ") + Removed.Error());
        }
        return Failure(Why);
    };
    if (const Status Locked = Lock.Acquire(); !Locked)
        return Fail(State.Text(Msg_Configuration_Busy) + Locked.Error());
    // Checked again under the lock: another writer may have changed it since.
    const Checked_Row Again = Check_Plan_Row(State, Row, Known);
    if (!Again.Problems.isEmpty())
        return Fail(Again.Problems.first().Line());
    const QString File = Par_Gen_Path(Folder);
    std::optional<QByteArray> Old_File;
    if (QFileInfo::exists(File)) {
        const File_Bytes Old = Read_File_Bounded(File, Xml_File_Cap);
        if (!Old)
            return Fail(Old.Error());
        Old_File = *Old;
    }
    Done.Changes = Diff_Par_Gen(Again.Before, Again.After, State);
    if (Old_File && Again.After == Again.Before) {
        Done.Outcome = Row_Outcome::Unchanged;
        return {};
    }
    if (const Status Saved = Save_Par_Gen(Again.After, File); !Saved)
        return Fail(Saved.Error());
    Done.Outcome = Created ? Row_Outcome::Created : Row_Outcome::Changed;
    const File_Bytes Written = Read_File_Bounded(File, Xml_File_Cap);
    Step = Undo{Row.Name, Folder, Created, Old_File, Written ? *Written : QByteArray()};
    return {};
}

} // namespace

bool Plan_Outcome::Succeeded() const {
    if (!Problems.isEmpty() || Put_Back || Stopped)
        return false;
    return std::none_of(Rows.cbegin(), Rows.cend(), [](const Applied_Row& Row) {
        return Row.Outcome == Row_Outcome::Failed || Row.Outcome == Row_Outcome::Not_Done;
    });
}

QString Outcome_Name(Row_Outcome Outcome) {
    switch (Outcome) {
    case Row_Outcome::Created:
        return QStringLiteral("created");
    case Row_Outcome::Changed:
        return QStringLiteral("changed");
    case Row_Outcome::Unchanged:
        return QStringLiteral("unchanged");
    case Row_Outcome::Failed:
        return QStringLiteral("failed");
    case Row_Outcome::Not_Done:
        break;
    }
    return QStringLiteral("not done");
}

Plan_Outcome Apply_Plan(const Shared_State& State, const Fleet_Plan& Plan, bool Keep_Going, bool Dry_Run,
                        const std::function<bool()>& Stop_Asked) {
    Plan_Outcome Outcome;
    const QList<Checked_Row> Checked = Check_Plan(State, Plan);
    for (const Checked_Row& Row : Checked) {
        Applied_Row Done{Row.Row.Row, Row.Row.Name};
        if (!Row.Problems.isEmpty()) {
            Outcome.Problems += Row.Problems;
            Done.Outcome = Keep_Going ? Row_Outcome::Failed : Row_Outcome::Not_Done;
            Done.Error = Row.Problems.first().Line();
        } else if (Dry_Run) {
            Done.Changes = Diff_Par_Gen(Row.Before, Row.After, State);
            Done.Outcome = !Row.Exists              ? Row_Outcome::Created
                           : Done.Changes.isEmpty() ? Row_Outcome::Unchanged
                                                    : Row_Outcome::Changed;
        }
        Outcome.Rows.append(std::move(Done));
    }
    if (Dry_Run || (!Outcome.Problems.isEmpty() && !Keep_Going))
        return Outcome;

    QList<std::pair<qsizetype, Undo>> Written; // by the row's index
    const Known_Configurations Known = Configurations_By_Folded_Name(State);
    for (qsizetype Index = 0; Index < Checked.size(); ++Index) {
        Applied_Row& Done = Outcome.Rows[Index];
        if (Done.Outcome == Row_Outcome::Failed)
            continue;
        Outcome.Stopped = Stop_Asked && Stop_Asked();
        if (Outcome.Stopped && Keep_Going) {
            for (qsizetype After = Index; After < Checked.size(); ++After) {
                if (Outcome.Rows[After].Outcome != Row_Outcome::Failed)
                    Outcome.Rows[After].Outcome = Row_Outcome::Not_Done;
            }
            break;
        }
        std::optional<Undo> Step;
        const Status Wrote =
            Outcome.Stopped ? Status() : Write_Row(State, Checked[Index].Row, Known, Done, Step);
        if (Outcome.Stopped || !Wrote) {
            if (!Outcome.Stopped) {
                Done.Outcome = Row_Outcome::Failed;
                Done.Error = Wrote.Error();
            }
            if (Keep_Going)
                continue;
            // All or nothing: what was written goes back, the last written first. A row that
            // cannot be put back keeps its outcome: it stands written.
            for (qsizetype Before = 0; Before < Index; ++Before) {
                if (Outcome.Rows[Before].Outcome == Row_Outcome::Unchanged)
                    Outcome.Rows[Before].Outcome = Row_Outcome::Not_Done;
            }
            for (qsizetype Last = Written.size() - 1; Last >= 0; --Last) {
                const auto& [Row_Index, Step_Back] = Written[Last];
                if (const Status Back = Put_Back(State, Step_Back); !Back)
                    Outcome.Put_Back_Errors.append(Step_Back.Name + QStringLiteral(": ") + Back.Error());
                else
                    Outcome.Rows[Row_Index].Outcome = Row_Outcome::Not_Done;
            }
            Outcome.Put_Back = true;
            break;
        }
        if (Step)
            Written.append({Index, *Step});
    }
    return Outcome;
}

} // namespace vo
