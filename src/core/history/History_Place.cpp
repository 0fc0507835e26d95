/*
 * Guards the places the history is read from and written to. The History folder, its history.jsonl
 * and each snapshot folder must be real folders and files rather than links, or not exist yet.
 */
#include "History_Place.h"

#include "History_File.h"
#include "Snapshot.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace vo {

namespace {

Failure Not_Sound(const QString& Path, const char* What) {
    return Failure(QStringLiteral("\"%1\" is %2: the history is not read or written there")
                       .arg(QDir::toNativeSeparators(Path), QLatin1String(What)));
}

} // namespace

bool Is_Record_Id(const QString& Id) {
    // Example: "20261210-135005-123" or "20261210-135005-123-2"; the suffix has no leading zero.
    static const QRegularExpression Form(QStringLiteral("^[0-9]{8}-[0-9]{6}-[0-9]{3}(-[1-9][0-9]{0,5})?$"));
    return Form.match(Id).hasMatch();
}

Status Check_History_Place(const QString& Project_Path) {
    const QFileInfo Folder(History_Folder(Project_Path));
    if (Folder.isSymLink())
        return Not_Sound(Folder.filePath(), "a link");
    if (Folder.exists() && !Folder.isDir())
        return Not_Sound(Folder.filePath(), "not a folder");
    const QFileInfo File(History_File_Path(Project_Path));
    if (File.isSymLink())
        return Not_Sound(File.filePath(), "a link");
    if (File.exists() && !File.isFile())
        return Not_Sound(File.filePath(), "not a regular file");
    return {};
}

Status Check_Snapshot_Place(const QString& Project_Path, const QString& Id) {
    // Only an id of this form is joined to a path, so it cannot name a folder such as "..".
    if (!Is_Record_Id(Id))
        return Failure(QStringLiteral("\"%1\" is not a record id").arg(Id));
    if (Status Sound = Check_History_Place(Project_Path); !Sound)
        return Sound;
    const QFileInfo Folder(Snapshot_Folder(Project_Path, Id));
    if (Folder.isSymLink())
        return Not_Sound(Folder.filePath(), "a link");
    if (Folder.exists() && !Folder.isDir())
        return Not_Sound(Folder.filePath(), "not a folder");
    return {};
}

} // namespace vo
