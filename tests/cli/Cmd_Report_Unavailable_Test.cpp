#include "Cli_Run.h"

#include <QFileInfo>

namespace {

class Report_Unavailable : public vo_test::Copied_Cli {};

} // namespace

// Without the program that writes the report beside it (a build made with a Qt without Gui has
// none), the command says so, fails and writes nothing.
TEST_F(Report_Unavailable, Says_So_And_Writes_Nothing) {
    QFile::remove(Root.filePath(vo_test::Report_File_Name()));
    ASSERT_EQ(Run({QStringLiteral("new"), QStringLiteral("Plant")}).Exit_Code, 0);
    const QString Pdf = Root.filePath(QStringLiteral("report.pdf"));
    const vo_test::Run_Result Result =
        Run({QStringLiteral("report"), QStringLiteral("Plant"), QStringLiteral("-o"), Pdf});
    EXPECT_EQ(Result.Exit_Code, 1);
    EXPECT_EQ(Result.Out, QString());
    ASSERT_EQ(Result.Err_Lines.size(), 1);
    EXPECT_EQ(
        Result.Err_Lines.first(),
        QStringLiteral("vo40913-cli: the report is not available: the program that writes it, \"%1\", is "
                       "missing (a build without Qt Gui has none)")
            .arg(QDir::toNativeSeparators(Root.filePath(vo_test::Report_File_Name()))));
    EXPECT_FALSE(QFileInfo::exists(Pdf));
}
