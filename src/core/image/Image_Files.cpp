#include "Image_Files.h"

#include "Bank_Layout.h"
#include "util/Config_Path.h"
#include "util/File_Read.h"
#include "util/File_Save.h"
#include "util/Path_Join.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vo {

QString Bin_Folder(const QString& Project_Path) {
    return Join_Path(Project_Path, QStringLiteral("bin"));
}

QString Bank_File_Path(const QString& Bin_Folder) {
    return Join_Path(Bin_Folder, QStringLiteral("bank.bin"));
}

QString BankK_File_Path(const QString& Bin_Folder) {
    return Join_Path(Bin_Folder, QStringLiteral("bankK.bin"));
}

Status Save_Image_Files(const Config_Image& Image, const QString& Bin_Folder) {
    const QString Project_Path = QFileInfo(Bin_Folder).absolutePath();
    const QString Bank = Bank_File_Path(Bin_Folder);
    const QString BankK = BankK_File_Path(Bin_Folder);
    // The two go as a pair: what would stop the second is found before the first is replaced.
    for (const QString& Path : {Bank, BankK}) {
        if (const Status Inside = Stays_Inside(Path, Project_Path); !Inside)
            return Inside.Why();
        if (const QFileInfo There(Path); There.exists() && !There.isFile())
            return Failure(QStringLiteral("Cannot write \"%1\": it is not a regular file")
                               .arg(QDir::toNativeSeparators(Path)));
    }
    const File_Bytes Old_Bank = Read_File_Bounded(Bank, Bank_Stream_Size);
    if (Status Saved = Save_Configuration_File(Bank, Image.Bank_Bytes(), Project_Path); !Saved)
        return Saved;
    if (Status Saved = Save_Configuration_File(BankK, Image.BankK_Bytes(), Project_Path); !Saved) {
        // A bank.bin of the new parameters beside a bankK.bin of the old would be a pair that
        // was never built together.
        const Status Put_Back = Old_Bank              ? Save_Configuration_File(Bank, *Old_Bank, Project_Path)
                                : QFile::remove(Bank) ? Status()
                                                      : Failure(QStringLiteral("it could not be removed"));
        if (!Put_Back)
            return Failure(Saved.Error() + QStringLiteral("; the new bank.bin stays beside it: ") +
                           Put_Back.Error());
        return Saved;
    }
    return {};
}

} // namespace vo
