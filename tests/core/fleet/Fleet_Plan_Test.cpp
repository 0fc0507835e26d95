/*
 * Checks fleet plans, which are CSV tables whose first row names the columns name, port, ip and
 * ParGen.xml elements, and whose each row sets one configuration under PROJECTS. Read_Plan turns
 * the table into rows. Check_Plan and Check_Plan_Row weigh each row against the stored
 * configuration and give problems as text naming the row and the column. Apply_Plan writes all
 * rows or none, or with keep-going each passing row. It puts back rows already written when a
 * later one fails or the plan is stopped. Export_Plan writes existing configurations as a plan.
 * The fixture holds a temporary root containing one saved configuration, P1.
 */
#include "File_Bytes.h"
#include "Qt_Print.h"
#include "Tree_Listing.h"
#include "fleet/Fleet_Apply.h"
#include "fleet/Fleet_Plan.h"
#include "lang/String_Table.h"
#include "params/Par_Gen_Check.h"
#include "params/Par_Gen_File.h"
#include "shell/Shared_State.h"
#include "shell/Startup.h"
#include "util/Writer_Lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using vo_test::Read_All;
using vo_test::Write_All;

// A PROJECTS folder with the configuration "P1" whose parameters were saved once.
class Fleet_Plan : public testing::Test {
protected:
    // The language is loaded before any check, since expected texts such as
    // State.Text(vo::Msg_ASCII_TimeOut) are drawn from it.
    void SetUp() override {
        vo::Set_Folders(State, Root.filePath(QStringLiteral("exe")));
        vo::Load_Language(State);
        // P1 gets a bin folder, as a configuration made by Apply_Plan has (see P2/bin below).
        QDir().mkpath(Folder(QStringLiteral("P1")) + QStringLiteral("/bin"));
        // P1 holds the Missing_File_Par_Gen values: its BAUD_RTU is 7, the list index of "115200".
        // That is why a dry run below reports "115200 → 9600".
        ASSERT_TRUE(vo::Save_Par_Gen(vo::Missing_File_Par_Gen(), Par_Gen_File(QStringLiteral("P1"))));
    }

    QString Folder(const QString& Name) const { return State.Projects_Dir + u'/' + Name; }
    QString Par_Gen_File(const QString& Name) const { return Folder(Name) + QStringLiteral("/ParGen.xml"); }

    // Unknown columns are refused here, because the second argument is false. A refused table
    // records a test failure and yields an empty plan, so the calling test keeps going.
    vo::Fleet_Plan Plan(const QByteArray& Table) const {
        const vo::Result<vo::Fleet_Plan> Read = vo::Read_Plan(Table, false);
        EXPECT_TRUE(Read) << Read.Error().toStdString();
        return Read ? *Read : vo::Fleet_Plan();
    }

    // Every problem of the plan's rows, as the command line prints them.
    QStringList Problems(const QByteArray& Table) const {
        QStringList Lines;
        for (const vo::Checked_Row& Row : vo::Check_Plan(State, Plan(Table)))
            for (const vo::Row_Problem& Problem : Row.Problems)
                Lines.append(Problem.Line());
        return Lines;
    }

    // A listing of the whole PROJECTS tree, compared before and after to prove that nothing was
    // created, changed or removed.
    QStringList Projects() const { return vo_test::Tree_Listing(State.Projects_Dir); }

    QTemporaryDir Root;
    vo::Shared_State State;
};

} // namespace

// Column names are matched without regard to case. "Baud_Rtu" and "BAUD_RTU" are therefore one
// name, and the message quotes each repeated spelling. A table holding only its header has no plan
// rows.
TEST_F(Fleet_Plan, The_First_Row_Names_The_Columns) {
    const struct {
        QByteArray Table;
        QString Error;
    } Refused[] = {
        {"", QStringLiteral("the table is empty")},
        {"name,BAUD_RTU\n", QStringLiteral("the plan has no rows below its first")},
        {"BAUD_RTU,port\n3,COM1\n", QStringLiteral("the first row names no \"name\" column")},
        {"name,Baud_Rtu,BAUD_RTU,Name\nP,1,2,Q\n",
         QStringLiteral("the first row names these columns twice: \"BAUD_RTU\", \"Name\"")},
        {"name,BAUDRATE,colour\nP,1,red\n",
         QStringLiteral(
             "unknown columns: \"BAUDRATE\", \"colour\" (a plan has the columns name, port, ip and the "
             "element names of ParGen.xml)")},
    };
    for (const auto& Case : Refused) {
        SCOPED_TRACE(Case.Table.toStdString());
        const vo::Result<vo::Fleet_Plan> Read = vo::Read_Plan(Case.Table, false);
        ASSERT_FALSE(Read);
        EXPECT_EQ(Read.Error(), Case.Error);
    }
    // Matched without regard to case, unknown ones left out on request, empty cells giving nothing.
    const vo::Result<vo::Fleet_Plan> Read =
        vo::Read_Plan("NAME;colour;par_rtu;Port;IP;baud_rtu\r\nP;red;EVEN;COM3;;\r\n", true);
    ASSERT_TRUE(Read) << Read.Error().toStdString();
    EXPECT_EQ(Read->Ignored_Columns, QStringList{QStringLiteral("colour")});
    ASSERT_EQ(Read->Rows.size(), 1);
    const vo::Plan_Row& Row = Read->Rows.first();
    EXPECT_EQ(Row.Name, QStringLiteral("P"));
    EXPECT_EQ(Row.Port, QStringLiteral("COM3"));
    EXPECT_EQ(Row.Ip, QString());
    ASSERT_EQ(Row.Values.size(), 1);
    EXPECT_STREQ(Row.Values.first().first->Element, "PAR_RTU");
}

// Row A gives each value by the dialog's text, row B by list index, and both pass.
TEST_F(Fleet_Plan, Values_Go_By_The_Dialogs_Text_Or_Index_And_Problems_Name_Row_And_Column) {
    EXPECT_EQ(Problems("name,BAUD_RTU,PAR_RTU,SER_ASCII,STOP_RTU,Device_Type_Type,DATA_RTU\n"
                       "A,9600,even,RS232,2 Stop Bits,Without Ethernet Port,5\n"
                       "B,3,2,0,1,0,0\n"),
              QStringList());
    // A does not exist yet, and After holds the values the row would leave. "9600" is index 3 of
    // the baud list and "EVEN" index 2 of the parity list.
    const vo::Checked_Row Row = vo::Check_Plan_Row(
        State, Plan("name,BAUD_RTU,PAR_RTU,Device_Type_Type,DATA_RTU\nA,9600,EVEN,0,5\n").Rows.first());
    EXPECT_FALSE(Row.Exists);
    EXPECT_EQ(Row.After.BAUD_RTU, 3);
    EXPECT_EQ(Row.After.PAR_RTU, 2);
    // The device type comes first, as its list of data bits decides what "5" is.
    EXPECT_EQ(Row.After.DATA_RTU, 0);
    // "1" is one stop bit, as the number its text begins with, not the second entry.
    const vo::Checked_Row Stops =
        vo::Check_Plan_Row(State, Plan("name,STOP_RTU,STOP_ASCII\nA,1,2 stop bits\n").Rows.first());
    // Text is matched without regard to case: "2 stop bits" finds the entry "2 Stop Bits", index
    // 1.
    EXPECT_EQ(Stops.After.STOP_RTU, 0);
    EXPECT_EQ(Stops.After.STOP_ASCII, 1);

    // The first data row is row 2, and an empty cell sets nothing, so row F has no problem. Lists
    // are quoted whole with their indices, on/off columns take only "1" or "0", and range checks
    // reuse the dialog's own messages.
    EXPECT_EQ(
        Problems("name,BAUD_RTU,PAR_RTU,TO_ASCII,Ethernet_IP4,Ethernet_EN_GAT\n"
                 "A,9601,,,,\n"
                 "B,,MARK,,,\n"
                 "C,,,,,yes\n"
                 "D,,,70000,,\n"
                 "E,,,,300,\n"
                 "F,,,,,\n"),
        (QStringList{
            QStringLiteral("row 2, column BAUD_RTU: \"9601\" is not an entry of the list (0 \"1200\", 1 "
                           "\"2400\", 2 \"4800\", 3 \"9600\", 4 \"19200\", 5 \"38400\", 6 \"57600\", 7 "
                           "\"115200\")"),
            QStringLiteral("row 3, column PAR_RTU: \"MARK\" is not an entry of the list (0 \"NONE\", 1 "
                           "\"ODD\", 2 \"EVEN\")"),
            QStringLiteral("row 4, column Ethernet_EN_GAT: \"yes\" is neither \"1\" (enabled) nor \"0\" "
                           "(disabled)"),
            QStringLiteral("row 5, column TO_ASCII: ") + State.Text(vo::Msg_ASCII_TimeOut),
            QStringLiteral("row 6, column Ethernet_IP4: Error Ethernet!! IP Address 4 must be between 0 "
                           "and 255"),
        }));
}

// Row 4 has an empty name, row 5 a path and row 6 a reserved name. Rows 7 and 8 repeat the names
// of rows 2 and 3 without regard to case. Outside Windows, row 7 also gets the case warning,
// placed after its duplicate message.
TEST_F(Fleet_Plan, Names_Are_Taken_As_The_New_Configuration_Dialog_Takes_Them_And_Once_Each) {
    QStringList Expected{
        QStringLiteral("row 4, column name: Error! Name Project is not valid"),
        QStringLiteral("row 5, column name: Error! Name project is not valid (a name may not hold \"/\" "
                       "or \"\\\", be \".\" or \"..\", or be blanks only)"),
        QStringLiteral("row 6, column name: Error! Name project is not valid (the name is kept for "
                       "the folder of deleted configurations)"),
        QStringLiteral("row 7, column name: \"p1\" is also the name of row 2"),
        QStringLiteral("row 8, column name: \"NEW\" is also the name of row 3"),
    };
#ifndef _WIN32
    // "p1" beside "P1" is a second folder here, one folder on Windows.
    Expected.insert(
        4, QStringLiteral("row 7, column name: the name differs only in case from the configuration \"P1\""));
#endif
    EXPECT_EQ(Problems("name,BAUD_RTU\nP1,1\nNew,2\n\"\",3\n../x,4\n.trash,5\np1,6\nNEW,7\n"), Expected);
}

TEST_F(Fleet_Plan, A_New_Name_Differing_Only_In_Case_From_A_Configuration_Is_That_One_On_Windows) {
#ifdef _WIN32
    // On Windows "p1" opens P1's folder, so the row is simply an update of P1.
    EXPECT_EQ(Problems("name,BAUD_RTU\np1,3\n"), QStringList());
#else
    EXPECT_EQ(Problems("name,BAUD_RTU\np1,3\n"),
              QStringList{QStringLiteral(
                  "row 2, column name: the name differs only in case from the configuration \"P1\"")});
#endif
}

// Rows A and B are right and give no problem. C to F each break one rule, and the last row, all
// fields empty, is skipped.
TEST_F(Fleet_Plan, Each_Row_Of_A_Plan_To_Update_By_Gives_The_Target_Its_Converter_Takes) {
    // Device_Type_Type 1 is updated over Ethernet, by ip; any other over its serial port.
    EXPECT_EQ(
        Problems("name;Device_Type_Type;port;ip\r\n"
                 "A;1;;127.0.0.1\r\n"
                 "B;0;/dev/ttyUSB0;\r\n"
                 "C;0;;127.0.0.1\r\n"
                 "D;1;COM3;\r\n"
                 "E;0;COM3;127.0.0.1\r\n"
                 "F;1;;\r\n"
                 ";;;\r\n"),
        (QStringList{
            QStringLiteral("row 4, column ip: the converter is updated over its serial port "
                           "(Device_Type_Type is not 1): give a port, not an ip"),
            QStringLiteral("row 5, column port: the converter is updated over Ethernet (Device_Type_Type "
                           "is 1): give an ip, not a port"),
            QStringLiteral("row 6, column ip: the row gives both a port and an ip"),
            QStringLiteral("row 7, column ip: the row gives neither a port nor an ip"),
        }));
    // Without either column the plan is not one to update by; a row of empty fields is a blank row.
    const vo::Fleet_Plan Blank_Rows = Plan("name;BAUD_RTU\r\n;\r\nP1;3\r\n;\r\n");
    ASSERT_EQ(Blank_Rows.Rows.size(), 1);
    EXPECT_EQ(Blank_Rows.Rows.first().Row, 3);
    EXPECT_FALSE(Blank_Rows.Has_Target_Column);
    EXPECT_EQ(vo::Read_Plan("name;BAUD_RTU\r\n;\r\n", false).Error(),
              QStringLiteral("the plan has no rows below its first"));
}

// P1's stored BAUD_RTU becomes 9, which lies outside the list's indices 0 to 7. A row that leaves
// BAUD_RTU alone reports that the value would be lost. A row that sets it clears the problem.
TEST_F(Fleet_Plan, A_Stored_Value_The_Dialog_Would_Lose_Is_Kept_Unless_The_Row_Replaces_It) {
    QByteArray Stored = Read_All(Par_Gen_File(QStringLiteral("P1")));
    Stored.replace("<BAUD_RTU>7</BAUD_RTU>", "<BAUD_RTU>9</BAUD_RTU>");
    Write_All(Par_Gen_File(QStringLiteral("P1")), Stored);
    const QStringList Kept = Problems("name,PAR_RTU\nP1,EVEN\n");
    ASSERT_EQ(Kept.size(), 1);
    EXPECT_TRUE(Kept.first().startsWith(QStringLiteral("row 2: "))) << Kept.first().toStdString();
    EXPECT_TRUE(
        Kept.first().endsWith(QStringLiteral("; give it a value of its list in the plan to replace it")));
    EXPECT_EQ(Problems("name,BAUD_RTU\nP1,9600\n"), QStringList());
}

// P3's "nine" is the problem, on row 4.
TEST_F(Fleet_Plan, Applied_All_Or_Nothing_And_Each_Row_Saved_Whole) {
    const QByteArray Before = Read_All(Par_Gen_File(QStringLiteral("P1")));
    const QStringList Listing = Projects();
    // A problem in any row: nothing written, even with a dry run.
    const vo::Fleet_Plan Bad = Plan("name,BAUD_RTU\nP1,9600\nP2,19200\nP3,nine\n");
    // Dry run or not, the single problem stops everything, and the PROJECTS listing stays as it
    // was.
    for (const bool Dry_Run : {false, true}) {
        const vo::Plan_Outcome Done = vo::Apply_Plan(State, Bad, false, Dry_Run);
        EXPECT_FALSE(Done.Succeeded());
        ASSERT_EQ(Done.Problems.size(), 1);
        EXPECT_EQ(Done.Problems.first().Row, 4);
        EXPECT_EQ(Projects(), Listing);
    }
    // A dry run tells each row's changes in the dialog's words.
    const vo::Fleet_Plan Good = Plan("name,BAUD_RTU\nP1,9600\nP2,19200\n");
    // The dry run reports P1 as changed, with only its baud rate differing, and P2 as one it would
    // create, yet writes nothing.
    const vo::Plan_Outcome Dry = vo::Apply_Plan(State, Good, false, true);
    EXPECT_TRUE(Dry.Succeeded());
    EXPECT_EQ(Projects(), Listing);
    ASSERT_EQ(Dry.Rows.size(), 2);
    EXPECT_EQ(Dry.Rows[0].Outcome, vo::Row_Outcome::Changed);
    EXPECT_EQ(Dry.Rows[1].Outcome, vo::Row_Outcome::Created);
    ASSERT_EQ(Dry.Rows[0].Changes.size(), 1);
    EXPECT_EQ(vo::Diff_Text(Dry.Rows[0].Changes.first()),
              QStringLiteral("Modbus RTU - Baudrate: 115200 → 9600"));

    // --keep-going applies the rows that pass.
    const vo::Plan_Outcome Kept_Going = vo::Apply_Plan(State, Bad, true, false);
    EXPECT_FALSE(Kept_Going.Succeeded());
    EXPECT_EQ(Kept_Going.Rows[0].Outcome, vo::Row_Outcome::Changed);
    EXPECT_EQ(Kept_Going.Rows[1].Outcome, vo::Row_Outcome::Created);
    EXPECT_EQ(Kept_Going.Rows[2].Outcome, vo::Row_Outcome::Failed);
    EXPECT_FALSE(QFileInfo::exists(Folder(QStringLiteral("P3"))));
    EXPECT_EQ(vo::Load_Par_Gen(Par_Gen_File(QStringLiteral("P2")))->BAUD_RTU, 4);
    EXPECT_TRUE(QFileInfo(Folder(QStringLiteral("P2/bin"))).isDir());
    // Applied again, nothing changes and nothing is written.
    const vo::Plan_Outcome Again = vo::Apply_Plan(State, Good, false, false);
    EXPECT_TRUE(Again.Succeeded());
    EXPECT_EQ(Again.Rows[0].Outcome, vo::Row_Outcome::Unchanged);
    EXPECT_EQ(Again.Rows[1].Outcome, vo::Row_Outcome::Unchanged);
    // P1 still differs from its first state, since the keep-going run wrote 9600 and the third run
    // changed nothing.
    EXPECT_NE(Read_All(Par_Gen_File(QStringLiteral("P1"))), Before);
}

// The lock on P9 is held by this same process, so the error names the test's own process id.
TEST_F(Fleet_Plan, A_Row_Another_Writer_Holds_Fails_Naming_It_And_The_Rows_Before_Go_Back) {
    ASSERT_TRUE(QDir().mkpath(Folder(QStringLiteral("P9"))));
    const QByteArray P1_Before = Read_All(Par_Gen_File(QStringLiteral("P1")));
    vo::Writer_Lock Other(vo::Lock_Of::Configuration, Folder(QStringLiteral("P9")));
    ASSERT_TRUE(Other.Acquire());
    const QStringList Listing = Projects();
    const vo::Fleet_Plan Held = Plan("name,BAUD_RTU\nP1,9600\nP2,19200\nP9,1200\n");
    // Without keep-going, P1 and P2 were written before P9 failed. Both are put back: P1's file is
    // restored and P2's folder removed, which is why the rows read Not_Done and the listing
    // matches.
    const vo::Plan_Outcome Done = vo::Apply_Plan(State, Held, false, false);
    EXPECT_FALSE(Done.Succeeded());
    EXPECT_TRUE(Done.Put_Back);
    EXPECT_EQ(Done.Put_Back_Errors, QStringList());
    EXPECT_EQ(Done.Rows[0].Outcome, vo::Row_Outcome::Not_Done);
    EXPECT_EQ(Done.Rows[1].Outcome, vo::Row_Outcome::Not_Done);
    EXPECT_EQ(Done.Rows[2].Outcome, vo::Row_Outcome::Failed);
    EXPECT_TRUE(Done.Rows[2].Error.startsWith(
        QStringLiteral("Error! The configuration is in use by another program: ")))
        << Done.Rows[2].Error.toStdString();
    EXPECT_TRUE(Done.Rows[2].Error.contains(QString::number(QCoreApplication::applicationPid())));
    EXPECT_EQ(Read_All(Par_Gen_File(QStringLiteral("P1"))), P1_Before);
    EXPECT_EQ(Projects(), Listing);

    // With --keep-going, the others are written and the held one fails alone.
    const vo::Plan_Outcome Kept_Going = vo::Apply_Plan(State, Held, true, false);
    EXPECT_EQ(Kept_Going.Rows[0].Outcome, vo::Row_Outcome::Changed);
    EXPECT_EQ(Kept_Going.Rows[1].Outcome, vo::Row_Outcome::Created);
    EXPECT_EQ(Kept_Going.Rows[2].Outcome, vo::Row_Outcome::Failed);
    EXPECT_FALSE(Kept_Going.Put_Back);
}

TEST_F(Fleet_Plan, What_Another_Writer_Did_Since_Is_Never_Put_Back_Over) {
    // Before the third row, another writer changes P1, which the plan wrote, and takes the lock of
    // P2, which the plan made; then the plan is stopped: neither may be undone behind its back.
    const QByteArray P1_Before = Read_All(Par_Gen_File(QStringLiteral("P1")));
    vo::Writer_Lock P2_Lock(vo::Lock_Of::Configuration, Folder(QStringLiteral("P2")));
    QByteArray Theirs;
    int Asked = 0;
    // Apply_Plan calls this before each row, and a true result stops the plan. The first two calls
    // return false. The third, before P3, changes P1's PAR_RTU to 2 and takes P2's lock first.
    const auto Other_Writer = [&] {
        if (++Asked < 3)
            return false;
        EXPECT_NE(Read_All(Par_Gen_File(QStringLiteral("P1"))), P1_Before);
        vo::Par_Gen Set = *vo::Load_Par_Gen(Par_Gen_File(QStringLiteral("P1")));
        Set.PAR_RTU = 2;
        EXPECT_TRUE(vo::Save_Par_Gen(Set, Par_Gen_File(QStringLiteral("P1"))));
        Theirs = Read_All(Par_Gen_File(QStringLiteral("P1")));
        EXPECT_TRUE(P2_Lock.Acquire());
        return true;
    };
    const vo::Plan_Outcome Done = vo::Apply_Plan(State, Plan("name,BAUD_RTU\nP1,9600\nP2,19200\nP3,1200\n"),
                                                 false, false, Other_Writer);
    EXPECT_TRUE(Done.Stopped);
    EXPECT_TRUE(Done.Put_Back);
    // Put-back errors come last row first. P2 is refused because of the lock. P1 is left as the
    // other writer saved it.
    ASSERT_EQ(Done.Put_Back_Errors.size(), 2) << Done.Put_Back_Errors.join(u'\n').toStdString();
    EXPECT_TRUE(Done.Put_Back_Errors[0].startsWith(
        QStringLiteral("P2: Error! The configuration is in use by another program: ")));
    EXPECT_TRUE(Done.Put_Back_Errors[1].startsWith(QStringLiteral("P1: ")));
    EXPECT_TRUE(Done.Put_Back_Errors[1].endsWith(
        QStringLiteral("was changed by another writer since: left as it stands")));
    // They stand written, and are said so; the third row was not done.
    EXPECT_EQ(Done.Rows[0].Outcome, vo::Row_Outcome::Changed);
    EXPECT_EQ(Done.Rows[1].Outcome, vo::Row_Outcome::Created);
    EXPECT_EQ(Done.Rows[2].Outcome, vo::Row_Outcome::Not_Done);
    EXPECT_FALSE(QFileInfo::exists(Folder(QStringLiteral("P3"))));
    EXPECT_EQ(Read_All(Par_Gen_File(QStringLiteral("P1"))), Theirs);
    EXPECT_TRUE(QFileInfo::exists(Par_Gen_File(QStringLiteral("P2"))));

    // Untouched by anyone else, a stopped plan is put back whole.
    P2_Lock.Release();
    // The calls give -9 and then -8, so the plan stops before its second row, P4. By then P1 has
    // been written, and it is restored to Theirs.
    Asked = -10;
    const QStringList Listing = Projects();
    const vo::Plan_Outcome Whole = vo::Apply_Plan(State, Plan("name,BAUD_RTU\nP1,1200\nP4,1200\n"), false,
                                                  false, [&Asked] { return ++Asked == -8; });
    EXPECT_TRUE(Whole.Stopped);
    EXPECT_EQ(Whole.Put_Back_Errors, QStringList());
    EXPECT_EQ(Read_All(Par_Gen_File(QStringLiteral("P1"))), Theirs);
    EXPECT_EQ(Projects(), Listing);
}

// L is a symbolic link to a folder outside PROJECTS. Checking, applying with keep-going and
// exporting all refuse it, and nothing lands in the folder it points to.
TEST_F(Fleet_Plan, A_Link_In_Projects_Is_No_Configuration_To_Write_Through) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need rights a Windows user rarely has";
#else
    QTemporaryDir Outside;
    ASSERT_TRUE(QFile::link(Outside.path(), Folder(QStringLiteral("L"))));
    EXPECT_EQ(Problems("name,BAUD_RTU\nL,9600\n"),
              QStringList{QStringLiteral("row 2, column name: there is no configuration \"L\"")});
    EXPECT_FALSE(vo::Apply_Plan(State, Plan("name,BAUD_RTU\nL,9600\n"), true, false).Succeeded());
    EXPECT_FALSE(vo::Export_Plan(State, {QStringLiteral("L")}));
    EXPECT_EQ(QDir(Outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
#endif
}

TEST_F(Fleet_Plan, An_Exported_Plan_Applies_As_Unchanged) {
    // The first name holds both separators and so needs quotes. Device types and stop bits are
    // given as text, and the two rows take different values.
    const vo::Fleet_Plan Varied =
        Plan("name,Device_Type_Type,DATA_RTU,STOP_ASCII,SER_RTU,TO_ASCII,Ethernet_EN_GAT\n"
             "\"Line, A; B\",Without Ethernet Port,5,2 Stop Bits,RS485,250,1\n"
             "Jürgen,With Ethernet Port,7,1 Stop Bits,RS232,1000,0\n");
    ASSERT_TRUE(vo::Apply_Plan(State, Varied, false, false).Succeeded());
    for (const char Separator : {',', ';'}) {
        const vo::Result<QByteArray> Exported = vo::Export_Plan(
            State, {QStringLiteral("Line, A; B"), QStringLiteral("Jürgen"), QStringLiteral("P1")}, Separator);
        ASSERT_TRUE(Exported) << Exported.Error().toStdString();
        EXPECT_TRUE(Exported->contains("Without Ethernet Port")) << Exported->toStdString();
        // For the spreadsheets that write ";": a byte-order mark, else they read "Jürgen" wrongly.
        EXPECT_EQ(Exported->startsWith("\xEF\xBB\xBFname;"), Separator == ';');
        // Each export is read back and dry-run, and every row must come out Unchanged.
        const vo::Plan_Outcome Again = vo::Apply_Plan(State, Plan(*Exported), false, true);
        ASSERT_TRUE(Again.Succeeded());
        for (const vo::Applied_Row& Row : Again.Rows)
            EXPECT_EQ(Row.Outcome, vo::Row_Outcome::Unchanged) << Row.Name.toStdString();
    }
    EXPECT_EQ(vo::Export_Plan(State, {QStringLiteral("Nowhere")}).Error(),
              QStringLiteral("there is no configuration \"Nowhere\""));
}

// Every name is distinct and every value valid except Ethernet_IP4 "256" at loop index 7777. The
// header takes record 1 and index 0 is record 2, so the one problem reads row 7779.
TEST_F(Fleet_Plan, Ten_Thousand_Rows_Are_Checked_Each_On_Its_Own) {
    QByteArray Table = "name;BAUD_RTU;Ethernet_IP4\r\n";
    for (int Row = 0; Row < 10000; ++Row)
        Table += "Converter " + QByteArray::number(Row) + ";9600;" + (Row == 7777 ? "256" : "20") + "\r\n";
    EXPECT_EQ(Problems(Table),
              QStringList{QStringLiteral(
                  "row 7779, column Ethernet_IP4: Error Ethernet!! IP Address 4 must be between 0 and 255")});
}
