/*
 * Drives the fleet command of a copied program over a CSV plan typed by hand: check, dry-run
 * apply, apply and export, then reapplies the exported table to show it comes back unchanged.
 * Further tests cover these cases. A plan edited after its check is checked again and writes
 * nothing unless --keep-going is given. Malformed tables and misplaced options are told with their
 * exit codes. Names that are paths leave folders outside the projects folder untouched. The
 * fixture prefixes fleet for the plan commands, while Run reaches other subcommands such as new,
 * set and check directly.
 */
#include "Cli_Run.h"
#include "Qt_Print.h"
#include "Tree_Listing.h"

#include <QFileInfo>

namespace {

using vo_test::Read_All;
using vo_test::Run_Result;
using vo_test::Write_All;

// A copied vo40913-cli and a plan beside it, typed by hand as a German spreadsheet would save it.
class Cli_Fleet : public vo_test::Copied_Cli {
protected:
    // Every fleet subcommand goes through here so tests pass only the action and its arguments.
    Run_Result Fleet(const QStringList& Args) const {
        return Run(QStringList{QStringLiteral("fleet")} + Args);
    }

    QStringList Projects() const { return vo_test::Tree_Listing(Projects_Dir()); }

    // The plan lives in the test root beside the copied program; each test writes it before the
    // first fleet call.
    QString Plan = Root.filePath(QStringLiteral("plan.csv"));
};

// Semicolons with spaces after them, CRLF line ends and a header row, so data rows are rows 2 to 4
// in messages. The third name is quoted because it holds the separator. The dry-run output shows
// that the spaces are trimmed while the quoted semicolon stays in the name.
const QByteArray Hand_Typed = "\xEF\xBB\xBF"
                              "name; BAUD_RTU; PAR_RTU; Ethernet_IP4; ip\r\n"
                              "Line 1; 9600; EVEN; 21; 127.0.0.1\r\n"
                              "Line 2; 9600; EVEN; 22; 127.0.0.1\r\n"
                              "\"Line 3; spare\"; 19200; NONE; 23; 127.0.0.1\r\n";

} // namespace

TEST_F(Cli_Fleet, A_Hand_Typed_Plan_Is_Checked_Tried_Applied_And_Exported) {
    Write_All(Plan, Hand_Typed);
    const Run_Result Checked = Fleet({QStringLiteral("check"), Plan});
    EXPECT_EQ(Checked.Exit_Code, 0);
    // The count leaves out the header row.
    EXPECT_EQ(Checked.Out, QStringLiteral("OK: 3 rows\n"));

    const Run_Result Tried = Fleet({QStringLiteral("apply"), QStringLiteral("--dry-run"), Plan});
    EXPECT_EQ(Tried.Exit_Code, 0);
    EXPECT_EQ(Tried.Out, QStringLiteral("row 2, \"Line 1\": would be created\n"
                                        "  Modbus RTU - Baudrate: 115200 → 9600\n"
                                        "  Modbus RTU - Parity: NONE → EVEN\n"
                                        "  Ethernet - IP Address: 192.168.0.10 → 192.168.0.21\n"
                                        "row 3, \"Line 2\": would be created\n"
                                        "  Modbus RTU - Baudrate: 115200 → 9600\n"
                                        "  Modbus RTU - Parity: NONE → EVEN\n"
                                        "  Ethernet - IP Address: 192.168.0.10 → 192.168.0.22\n"
                                        "row 4, \"Line 3; spare\": would be created\n"
                                        "  Modbus RTU - Baudrate: 115200 → 19200\n"
                                        "  Ethernet - IP Address: 192.168.0.10 → 192.168.0.23\n"));
    // A dry run must not even create the projects folder.
    EXPECT_FALSE(QFileInfo::exists(Projects_Dir()));

    const Run_Result Applied = Fleet({QStringLiteral("apply"), Plan});
    EXPECT_EQ(Applied.Exit_Code, 0);
    // The real apply prints the same lines with created in place of would be created, so the dry
    // run predicted it exactly.
    EXPECT_EQ(Applied.Out,
              QString(Tried.Out).replace(QStringLiteral("would be created"), QStringLiteral("created")));
    // The configuration named with the embedded semicolon passes the plain check command.
    EXPECT_EQ(Run({QStringLiteral("check"), QStringLiteral("Line 3; spare")}).Out, QStringLiteral("OK\n"));

    // The export ends lines with CRLF; splitting with SkipEmptyParts drops the empty piece after
    // the last line, leaving the header and three rows.
    const Run_Result Exported = Fleet({QStringLiteral("export"), QStringLiteral("--semicolon")});
    EXPECT_EQ(Exported.Exit_Code, 0);
    const QStringList Lines = Exported.Out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(Lines.size(), 4);
    EXPECT_TRUE(Lines[0].startsWith(QStringLiteral("name;Device_Type_Type;MODE_DEV;")))
        << Lines[0].toStdString();
    EXPECT_TRUE(Lines[3].startsWith(QStringLiteral("\"Line 3; spare\";With Ethernet Port;")))
        << Lines[3].toStdString();
    // Applying the exported table as a plan must leave every row unchanged, which proves the
    // export covers every field apply can set.
    Write_All(Plan, Exported.Out.toUtf8());
    const Run_Result Again = Fleet({QStringLiteral("apply"), Plan});
    EXPECT_EQ(Again.Out, QStringLiteral("row 2, \"Line 1\": unchanged\nrow 3, \"Line 2\": unchanged\n"
                                        "row 4, \"Line 3; spare\": unchanged\n"));
}

TEST_F(Cli_Fleet, A_Plan_Changed_After_Its_Check_Is_Checked_Again_And_Nothing_Is_Written) {
    Write_All(Plan, Hand_Typed);
    ASSERT_EQ(Fleet({QStringLiteral("check"), Plan}).Exit_Code, 0);
    // Row 3 gets IP part 256, which is out of range, and row 4 gets baud 19201, which is not a
    // list entry; the earlier successful check must not let the changed file through.
    Write_All(Plan, QByteArray(Hand_Typed).replace("; 22;", "; 256;").replace("19200", "19201"));
    const Run_Result Applied = Fleet({QStringLiteral("apply"), Plan});
    // Both problems are reported at once and nothing is written, because the whole plan is checked
    // before any row is applied.
    EXPECT_EQ(Applied.Exit_Code, 1);
    EXPECT_EQ(Applied.Out,
              QStringLiteral(
                  "row 3, column Ethernet_IP4: Error Ethernet!! IP Address 4 must be between 0 and 255\n"
                  "row 4, column BAUD_RTU: \"19201\" is not an entry of the list (0 \"1200\", 1 \"2400\", "
                  "2 \"4800\", 3 \"9600\", 4 \"19200\", 5 \"38400\", 6 \"57600\", 7 \"115200\")\n"));
    EXPECT_EQ(Applied.Err_Lines,
              QStringList{QStringLiteral("vo40913-cli: nothing was written: 2 problems in the plan "
                                         "(--keep-going applies the rows without any)")});
    EXPECT_FALSE(QFileInfo::exists(Projects_Dir()));

    // With --keep-going only row 2, which has no problem, is applied; the exit code stays 1
    // because rows 3 and 4 still failed.
    const Run_Result Kept_Going = Fleet({QStringLiteral("apply"), QStringLiteral("--keep-going"), Plan});
    EXPECT_EQ(Kept_Going.Exit_Code, 1);
    EXPECT_TRUE(Kept_Going.Out.contains(QStringLiteral("row 2, \"Line 1\": created\n")))
        << Kept_Going.Out.toStdString();
    EXPECT_TRUE(QFileInfo(Projects_Dir() + QStringLiteral("/Line 1")).isDir());
    EXPECT_FALSE(QFileInfo::exists(Projects_Dir() + QStringLiteral("/Line 2")));
}

// PLAN in each expected message stands for the plan path and is replaced at run time. The cases
// are an unknown column refused with a hint, the same column accepted with --ignore-unknown and a
// note, a row shorter than the header, and an empty table.
TEST_F(Cli_Fleet, Bad_Plans_And_Misplaced_Options_Are_Told) {
    const struct {
        QByteArray Table;
        QStringList Args;
        int Exit_Code;
        QStringList Err_Lines;
    } Cases[] = {
        {"name,colour\nA,red\n",
         {QStringLiteral("check")},
         1,
         {QStringLiteral(
              "vo40913-cli: PLAN: unknown columns: \"colour\" (a plan has the columns name, port, ip and "
              "the element names of ParGen.xml)"),
          QStringLiteral("vo40913-cli: --ignore-unknown leaves the unknown columns out")}},
        {"name,colour\nA,red\n",
         {QStringLiteral("check"), QStringLiteral("--ignore-unknown")},
         0,
         {QStringLiteral("vo40913-cli: the column \"colour\" is left out")}},
        {"name,x\nA\n",
         {QStringLiteral("check")},
         1,
         {QStringLiteral("vo40913-cli: PLAN: row 2 has 1 fields, the first row 2")}},
        {"", {QStringLiteral("apply")}, 1, {QStringLiteral("vo40913-cli: PLAN: the table is empty")}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Args.join(u' ').toStdString());
        Write_All(Plan, Case.Table);
        const Run_Result Ran = Fleet(Case.Args + QStringList{Plan});
        EXPECT_EQ(Ran.Exit_Code, Case.Exit_Code);
        QStringList Expected = Case.Err_Lines;
        Expected.replaceInStrings(QStringLiteral("PLAN"), Plan);
        EXPECT_EQ(Ran.Err_Lines, Expected);
    }
    // None of the refused plans may have created the projects folder.
    EXPECT_FALSE(QFileInfo::exists(Projects_Dir()));
    // Options that do not belong to the action, apply without a plan, and an unknown action all
    // give exit code 2.
    for (const QStringList& Args :
         {QStringList{QStringLiteral("check"), QStringLiteral("--dry-run"), Plan},
          QStringList{QStringLiteral("export"), QStringLiteral("--keep-going")},
          QStringList{QStringLiteral("apply")}, QStringList{QStringLiteral("paint"), Plan}}) {
        SCOPED_TRACE(Args.join(u' ').toStdString());
        EXPECT_EQ(Fleet(Args).Exit_Code, 2);
    }
}

TEST_F(Cli_Fleet, A_Name_That_Is_A_Path_Builds_And_Updates_Nothing_Outside) {
    // A folder that looks like a configuration, outside PROJECTS.
    ASSERT_EQ(Run({QStringLiteral("new"), QStringLiteral("A")}).Exit_Code, 0);
    ASSERT_EQ(Run({QStringLiteral("set"), QStringLiteral("A"), QStringLiteral("BAUD_RTU=1")}).Exit_Code, 0);
    const QString Outside = Root.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(Outside + QStringLiteral("/bin")));
    ASSERT_TRUE(QFile::copy(Projects_Dir() + QStringLiteral("/A/ParGen.xml"),
                            Outside + QStringLiteral("/ParGen.xml")));
    // The name is tried both as an absolute path and as a relative path climbing out of the
    // projects folder.
    for (const QString& Name : {Outside, QStringLiteral("../outside")}) {
        SCOPED_TRACE(Name.toStdString());
        Write_All(Plan, "name,ip\n\"" + Name.toUtf8() + "\",127.0.0.1\n");
        // Both build and update must refuse the row with the invalid-name error even with
        // --keep-going; only the start of the message is fixed.
        for (const char* Action : {"build", "update"}) {
            const Run_Result Ran = Fleet({QLatin1String(Action), QStringLiteral("--keep-going"), Plan});
            EXPECT_EQ(Ran.Exit_Code, 1);
            ASSERT_FALSE(Ran.Err_Lines.isEmpty());
            // The reason follows; on Windows an absolute path's drive colon may be the one named.
            EXPECT_TRUE(Ran.Err_Lines.first().startsWith(
                QStringLiteral("vo40913-cli: row 2, \"%1\": Error! Name project is not valid (").arg(Name)))
                << Ran.Err_Lines.first().toStdString();
        }
    }
    // Afterwards the outside folder holds only what the test put there, and bin is still empty, so
    // nothing was built into it.
    EXPECT_EQ(QDir(Outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("bin"), QStringLiteral("ParGen.xml")}));
    EXPECT_TRUE(QDir(Outside + QStringLiteral("/bin")).isEmpty());
}
