#include "File_Save.h"

#include "Config_Path.h"
#include "Seam_Text.h"
#include "platform/File_System.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace vo {

namespace {

Status Write_Failure(const QString& Path, const QString& Reason) {
    return Failure(QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(Path), Reason));
}

// A temporary file that a save killed before its rename left beside its file is removed at the
// next save of that file, once it is old enough that no live save can still be writing it.
constexpr qint64 Stray_Age_Ms = 30000;

// QSaveFile's leftovers of an interrupted save: the file's name, a full stop and six letters or
// digits. Matched by hand: a regular expression here cost more than the save's own work.
bool Is_Stray_Of(const QString& Name, const QString& Saved_Name) {
    constexpr qsizetype Suffix_Length = 7;
    if (Name.size() != Saved_Name.size() + Suffix_Length || !Name.startsWith(Saved_Name) ||
        Name.at(Saved_Name.size()) != u'.')
        return false;
    const auto Suffix = QStringView(Name).mid(Saved_Name.size() + 1);
    return std::all_of(Suffix.begin(), Suffix.end(),
                       [](QChar Letter) { return Letter.unicode() < 128 && Letter.isLetterOrNumber(); });
}

void Remove_Strays(const QString& Path) {
    const QFileInfo Saved(Path);
    const QDir Folder(Saved.absolutePath());
    const QDateTime Now = QDateTime::currentDateTime();
    for (const QString& Name : Folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!Is_Stray_Of(Name, Saved.fileName()))
            continue;
        const QFileInfo Entry(Folder.filePath(Name));
        if (!Entry.isSymLink() && Entry.lastModified().msecsTo(Now) > Stray_Age_Ms)
            QFile::remove(Entry.filePath());
    }
}

} // namespace

Status Save_File_Atomic(const QString& Path, const QByteArray& Data) {
    // The rename would put a file in place of a pipe or a device node (as root, /dev/null).
    if (const QFileInfo There(Path); There.exists() && !There.isFile())
        return Write_Failure(Path, There.isDir() ? QStringLiteral("it is a folder")
                                                 : QStringLiteral("it is not a regular file"));
    // QSaveFile keeps the mode of the file it replaces, not its owner: a file saved by another
    // user (root) would no longer be its owner's.
    const std::string Native_Path = Seam_Text(Path);
    const File_Owner Owner = Owner_Of(Native_Path);
    QSaveFile File(Path);
    // Unbuffered, so that a failed write shows here: commit() flushes a buffer without looking at
    // the result, and would put a short or empty file in place of the old one on a full disk.
    if (!File.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Write_Failure(Path, File.errorString());
    if (File.write(Data) != Data.size()) {
        const QString Reason = File.errorString();
        File.cancelWriting();
        return Write_Failure(Path, Reason);
    }
    if (!File.commit())
        return Write_Failure(Path, File.errorString());
    Restore_Owner(Native_Path, Owner);
    Remove_Strays(Path);
    // The rename lives in the folder: without this a power loss may bring back the old file.
    Sync_Folder(Seam_Text(QFileInfo(QFileInfo(Path).canonicalFilePath()).absolutePath()));
    return {};
}

Status Save_Configuration_File(const QString& Path, const QByteArray& Data, const QString& Project_Path) {
    if (const Status Inside = Stays_Inside(Path, Project_Path); !Inside)
        return Inside.Why();
    return Save_File_Atomic(Path, Data);
}

} // namespace vo
