/*
 * Records link tests in the history. Under the configuration's writer lock, each test's files are
 * snapshotted and a Link_Test record is appended, and the newest such record can be looked up.
 */
#include "Link_History.h"

#include "History_File.h"
#include "Snapshot.h"
#include "util/Writer_Lock.h"

#include <algorithm>

namespace vo {

Result<QString> Record_Link_Test(const QString& Project_Path, const Config_Files& Tested,
                                 const QJsonObject& Link) {
    // The lock is taken before anything is written; if it cannot be taken, nothing is written.
    Writer_Lock Lock(Lock_Of::Configuration, Project_Path);
    if (const Status Locked = Lock.Acquire(); !Locked)
        return Locked.Why();
    Update_Record Record = New_Record(Project_Path, Update_Record::Kind::Link_Test,
                                      QDateTime::currentDateTimeUtc(), Tested.Sums());
    Record.Link = Link;
    // The record's target is the tested port taken from the link object, or empty when it has
    // none.
    Record.Target = Link.value(QStringLiteral("port")).toString();
    // The snapshot first: a record never names a folder that was not written.
    if (const Status Saved = Save_Snapshot(Project_Path, Record.Id, Tested); !Saved)
        return Saved.Why();
    if (const Status Saved = Append_Record(Project_Path, Record); !Saved)
        return Saved.Why();
    Prune_Snapshots(Project_Path);
    return Record.Id;
}

std::optional<Update_Record> Last_Link_Test(const QString& Project_Path) {
    const History Read = Read_History(Project_Path);
    // Searching from the end finds the newest test. A history that cannot be read has no records,
    // so none is found.
    const auto Found = std::find_if(Read.Records.crbegin(), Read.Records.crend(), [](const Update_Record& R) {
        return R.Record_Kind == Update_Record::Kind::Link_Test;
    });
    return Found == Read.Records.crend() ? std::nullopt : std::optional<Update_Record>(*Found);
}

} // namespace vo
