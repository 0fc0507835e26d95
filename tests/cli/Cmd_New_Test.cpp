/*
 * Tests the new command. It creates the projects folder when needed and a configuration folder
 * with a bin folder, prints the folder path, and leaves the parameter file to the first set. A
 * refused name gives the dialog's message and, on a second line prefixed with the program name,
 * the reason, and creates nothing. Usage errors exit with 2, other failures with 1, and messages
 * follow the language chosen with --language.
 */
#include "Cli_Run.h"
#include "Qt_Print.h"
#include "Tree_Listing.h"
#include "lang/String_Table.h"
#include "workspace/Workspace.h"

#include <QFileInfo>

namespace {

using vo_test::Run_Result;
using vo_test::Shown;
using vo_test::Write_All;

class Cli_New : public vo_test::Copied_Cli {
protected:
    // Lists everything under the test root, to compare the tree before and after the refused
    // names.
    QStringList Everything() const { return vo_test::Tree_Listing(Root.path()); }
};

} // namespace

TEST_F(Cli_New, Creates_PROJECTS_And_A_Configuration_The_Other_Commands_Open_By_Name) {
    const Run_Result Created = Run({QStringLiteral("new"), QStringLiteral("Plant 1")});
    EXPECT_EQ(Created.Exit_Code, 0);
    const QString Folder = Projects_Dir() + QStringLiteral("/Plant 1");
    // stdout holds the new folder's path, written through Shown.
    EXPECT_EQ(Created.Out, Shown(Folder) + u'\n');
    EXPECT_EQ(Created.Err_Lines, QStringList());
    EXPECT_TRUE(QFileInfo(Folder + QStringLiteral("/bin")).isDir());
    // Like the dialog, new writes no parameter file.
    EXPECT_FALSE(QFile::exists(Folder + QStringLiteral("/ParGen.xml")));

    // The first set creates ParGen.xml; show then opens the configuration by name.
    EXPECT_EQ(Run({QStringLiteral("set"), QStringLiteral("Plant 1"), QStringLiteral("MODE_DEV=1")}).Exit_Code,
              0);
    EXPECT_TRUE(QFile::exists(Folder + QStringLiteral("/ParGen.xml")));
    // This local Shown hides vo_test::Shown until the end of the test.
    const Run_Result Shown = Run({QStringLiteral("show"), QStringLiteral("Plant 1")});
    // The listing begins with Device_Type_Type=1, then the value just set.
    EXPECT_TRUE(Shown.Out.startsWith(QStringLiteral("Device_Type_Type=1\nMODE_DEV=1\n")))
        << Shown.Out.toStdString();
    EXPECT_EQ(Run({QStringLiteral("check"), QStringLiteral("Plant 1")}).Out, QStringLiteral("OK\n"));
}

TEST_F(Cli_New, Refused_Names_Get_The_Dialogs_Message_And_Create_Nothing) {
    // A folder made outside the CLI, so its name counts as taken.
    ASSERT_TRUE(QDir().mkpath(Projects_Dir() + QStringLiteral("/Existing")));
    const QStringList Before = Everything();
    const QString Refused = QStringLiteral("Error! Name project is not valid");
    // An absolute path under the test root is refused with this reason too.
    const QString Separator =
        QStringLiteral("a name may not hold \"/\" or \"\\\", be \".\" or \"..\", or be blanks only");
    // Covers more than ASCII line breaks: an escape sequence, the C1 character U+009B and the
    // right-to-left override U+202E are all refused with this reason.
    const QString Control =
        QStringLiteral("the name holds a control character (a line break, a tab, an escape)");
    // The dialog's message, then why on a line of its own: the message alone does not tell a script.
    const struct {
        QString Name;
        QString Message;
        QString Reason; // empty: none
    } Cases[] = {
        {QString(), QStringLiteral("Error! Name Project is not valid"), QStringLiteral("the name is empty")},
        {QStringLiteral("Existing"),
         QStringLiteral("Error! Name project is not valid because directory already exists"), QString()},
#ifdef _WIN32
        // Windows names that differ only in case name one folder.
        {QStringLiteral("EXISTING"),
         QStringLiteral("Error! Name project is not valid because directory already exists"), QString()},
        {QStringLiteral("CON"), Refused,
         QStringLiteral("Windows keeps the name \"CON\" for a device; choose another")},
        {QStringLiteral("com1.txt"), Refused,
         QStringLiteral("Windows keeps the name \"com1\" for a device; choose another")},
        {QStringLiteral("a:b"), Refused,
         QStringLiteral("Windows does not allow the character \":\" in a folder name")},
        {QStringLiteral("x?y"), Refused,
         QStringLiteral("Windows does not allow the character \"?\" in a folder name")},
        {QStringLiteral("abc."), Refused,
         QStringLiteral("Windows does not allow a folder name that ends in a full stop or a blank")},
#endif
        {QStringLiteral("   "), Refused, Separator},
        {QStringLiteral("/"), Refused, Separator},
        {QStringLiteral("\\"), Refused, Separator},
        {QStringLiteral("."), Refused, Separator},
        {QStringLiteral(".."), Refused, Separator},
        {QStringLiteral("../Outside"), Refused, Separator},
        {QStringLiteral("a\\b"), Refused, Separator},
        {Root.filePath(QStringLiteral("Elsewhere")), Refused, Separator},
        {QStringLiteral("a\nb"), Refused, Control},
        {QStringLiteral("\x1b[31mred"), Refused, Control},
        {QStringLiteral("c\u009b31mX"), Refused, Control},
        {QStringLiteral("Z\u202eY"), Refused, Control},
    };
    // Each refused name must give exit 1, no stdout and the message line, followed by the reason
    // line only when a reason is expected. An empty name gets its own message, spelled "Name
    // Project".
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name.toStdString());
        const Run_Result Result = Run({QStringLiteral("new"), Case.Name});
        EXPECT_EQ(Result.Exit_Code, 1);
        EXPECT_TRUE(Result.Out.isEmpty());
        EXPECT_EQ(Result.Err_Lines,
                  QStringList{Case.Message} +
                      (Case.Reason.isEmpty() ? QStringList()
                                             : QStringList{QStringLiteral("vo40913-cli: ") + Case.Reason}));
    }
    // Refused names leave the tree exactly as it was.
    EXPECT_EQ(Everything(), Before);
}

TEST_F(Cli_New, A_PROJECTS_Folder_That_Cannot_Be_Made_Is_Named) {
    // A file where the projects folder should be makes creating that folder fail.
    Write_All(Projects_Dir(), "a file in the way");
    const Run_Result Result = Run({QStringLiteral("new"), QStringLiteral("Plant")});
    EXPECT_EQ(Result.Exit_Code, 1);
    EXPECT_EQ(Result.Err_Lines,
              QStringList{
                  QStringLiteral("vo40913-cli: cannot create the folder \"%1\"").arg(Shown(Projects_Dir()))});
}

TEST_F(Cli_New, Wants_Exactly_One_Name) {
    EXPECT_EQ(Run({QStringLiteral("new")}).Exit_Code, 2);
    EXPECT_EQ(Run({QStringLiteral("new"), QStringLiteral("a"), QStringLiteral("b")}).Exit_Code, 2);
    // Usage errors are caught before the projects folder is made.
    EXPECT_FALSE(QFileInfo::exists(Projects_Dir()));
}

TEST_F(Cli_New, Messages_Follow_The_Chosen_Language) {
    Install_Language(QStringLiteral("Deutsch"));
    QStringList English;
    // English holds the built-in strings; the German table is a copy of them with the language
    // file laid over it.
    vo::Load_Default_Strings(English);
    QStringList Deutsch = English;
    ASSERT_TRUE(vo::Load_Language_File(Deutsch, Root.filePath(QStringLiteral("LANGUAGE/Deutsch.lng"))));
    // Guards the test: with equal strings it could not tell the languages apart.
    ASSERT_NE(Deutsch[106], English[106]);
    ASSERT_NE(Deutsch[479], English[479]);

    const QStringList German = {QStringLiteral("--language"), QStringLiteral("Deutsch")};
    ASSERT_EQ(Run(German + QStringList{QStringLiteral("new"), QStringLiteral("Plant")}).Exit_Code, 0);
    // The second new with the same name is refused with string 106, in German.
    EXPECT_EQ(Run(German + QStringList{QStringLiteral("new"), QStringLiteral("Plant")}).Err_Lines,
              QStringList{Deutsch[106]});
    // The reason for a refused name, too.
    ASSERT_NE(Deutsch[vo::Msg_Name_Separator], English[vo::Msg_Name_Separator]);
    // A refused name gives string 105 and then the reason, both in German.
    EXPECT_EQ(Run(German + QStringList{QStringLiteral("new"), QStringLiteral("..")}).Err_Lines,
              (QStringList{Deutsch[105], QStringLiteral("vo40913-cli: ") + Deutsch[vo::Msg_Name_Separator]}));

    // Without Ethernet port, Modbus RTU on RS232 with 5 data bits.
    Write_All(Projects_Dir() + QStringLiteral("/Plant/ParGen.xml"),
              "<Par_Gen><SER_RTU>0</SER_RTU><DATA_RTU>0</DATA_RTU></Par_Gen>");
    // check fails on this parameter file with string 479, in German.
    const Run_Result Checked = Run(German + QStringList{QStringLiteral("check"), QStringLiteral("Plant")});
    EXPECT_EQ(Checked.Exit_Code, 1);
    EXPECT_EQ(Checked.Err_Lines, QStringList{Deutsch[479]});
    // Without --language the same failure is reported in English, though the German file is
    // installed.
    EXPECT_EQ(Run({QStringLiteral("check"), QStringLiteral("Plant")}).Err_Lines, QStringList{English[479]});
}
