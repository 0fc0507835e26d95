/*
 * Reads a whole regular file into a QByteArray through Read_Regular_File. Each Read_Failure
 * becomes a Failure whose text names the file with native separators and whose kind lets a caller
 * act on it without parsing words.
 */
#include "File_Read.h"

#include "Seam_Text.h"
#include "platform/File_System.h"

#include <QDir>

namespace vo {

File_Bytes Read_File_Bounded(const QString& Path, std::size_t Max_Size) {
    std::string Bytes;
    const Read_Outcome Outcome = Read_Regular_File(Seam_Text(Path), Max_Size, Bytes);
    const QString File = QDir::toNativeSeparators(Path);
    switch (Outcome.Failure) {
    case Read_Failure::None:
        return QByteArray(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
    case Read_Failure::Missing:
        return Failure(QStringLiteral("Cannot read \"%1\": no such file").arg(File), Failure_Kind::Not_Found);
    case Read_Failure::Not_Regular:
        return Failure(QStringLiteral("Cannot read \"%1\": not a regular file").arg(File),
                       Failure_Kind::Invalid);
    case Read_Failure::Too_Large:
        return Failure(QStringLiteral("Cannot read \"%1\": larger than %2 bytes").arg(File).arg(Max_Size),
                       Failure_Kind::Too_Large);
    // A system error falls through to the end, where its error code decides the kind.
    case Read_Failure::System:
        break;
    }
    // Permission denied and operation not permitted both count as a refusal. Any other system
    // error is Unreadable, and its text carries the system's own message.
    const bool Refused =
        Outcome.Error == std::errc::permission_denied || Outcome.Error == std::errc::operation_not_permitted;
    return Failure(
        QStringLiteral("Cannot read \"%1\": %2").arg(File, QString::fromStdString(Outcome.Error.message())),
        Refused ? Failure_Kind::Not_Permitted : Failure_Kind::Unreadable);
}

} // namespace vo
