/*
 * Tests the set command against the dialog's own load and save. Each case starts a configuration
 * folder from given parameter bytes, or from no file, and runs set with Element=value changes. It
 * then compares the exit code, the output, the error lines and the file's bytes. The expected
 * bytes are computed apart from the command: the start bytes are loaded as the dialog loads them,
 * the case's field values are applied, and Par_Gen_Bytes serializes the result. Refused changes,
 * whether a failing check or a malformed argument, must leave the file exactly as it was. show and
 * check must read back what set wrote.
 */
#include "Cli_Run.h"
#include "Qt_Print.h"
#include "params/Par_Gen_File.h"

#include <functional>

namespace {

using vo_test::Config_Folder;
using vo_test::Read_All;
using vo_test::Run_Cli;
using vo_test::Run_Result;

// A parameter file not in the dialog's form: reordered, duplicated, nested and miscased elements,
// CDATA and an attribute. Saving it must turn it into the dialog's form.
const QString Hand_Written_File = QStringLiteral(VO_TEST_DATA "/params/ParGen_Hand_Written.xml");

// The folder's path always comes first and the changes follow, so Changes may be empty to reach
// the usage error.
Run_Result Set(const Config_Folder& Config, const QStringList& Changes) {
    return Run_Cli(QStringList{QStringLiteral("set"), Config.Path()} + Changes);
}

// The parameters the dialog would hold after loading Bytes.
vo::Par_Gen Loaded(const QByteArray& Bytes) {
    // An empty start means there is no parameter file, so the expected values begin from what the
    // dialog holds for a missing file, not from a load.
    if (Bytes.isEmpty())
        return vo::Missing_File_Par_Gen();
    // Bytes are written into a temporary folder only so they can be loaded the way the dialog
    // loads them. If the load fails, the calling test fails, and default parameters keep the
    // comparison running.
    const Config_Folder Config(Bytes);
    const vo::Result<vo::Par_Gen> Set = vo::Load_Par_Gen(Config.ParGen);
    EXPECT_TRUE(Set);
    return Set ? *Set : vo::Par_Gen();
}

} // namespace

TEST(Cli_Set, Changes_That_Pass_Rewrite_The_File_As_The_Dialog_Saves_It) {
    const QByteArray Hand_Written = Read_All(Hand_Written_File);
    // A signed hexadecimal text padded with 5000 zeros. Because it is far from a plain decimal,
    // finding it saved unchanged shows the hidden field is stored character for character, not
    // reformatted.
    const QString Long_Number = QStringLiteral("+0x") + QString(5000, u'0') + QStringLiteral("FFFF");
    // Expect gets the parameters loaded from Start and changes only the fields the case expects to
    // differ, so every other field must come out as loading left it.
    const struct {
        QByteArray Start; // empty: no parameter file yet
        QStringList Changes;
        std::function<void(vo::Par_Gen&)> Expect;
    } Cases[] = {
        // The data bits follow the device type ("8" stays "8"); without Ethernet port the
        // address bytes are hidden and saved as they are.
        {QByteArray(),
         {QStringLiteral("Device_Type_Type=0"), QStringLiteral("MODE_DEV=1"), QStringLiteral("TO_RTU=500"),
          QStringLiteral("BAUD_ASCII=3"), QStringLiteral("Ethernet_IP3=300")},
         [](vo::Par_Gen& S) {
             S.Device_Type_Type = 0;
             // Neither data-bits field is among the changes; both end at 3 only because the device
             // type is set in the same call.
             S.DATA_RTU = 3;
             S.DATA_ASCII = 3;
             S.MODE_DEV = 1;
             S.TO_RTU = QStringLiteral("500");
             S.BAUD_ASCII = 3;
             S.Ethernet_IP3 = QStringLiteral("300");
         }},
        // Choosing RS232 on one side moves the other off it; the ends of the ranges pass.
        {QByteArray(),
         {QStringLiteral("SER_RTU=0"), QStringLiteral("SER_ASCII=0"), QStringLiteral("DATA_ASCII=0"),
          QStringLiteral("TO_ASCII=60000"), QStringLiteral("Ethernet_EN_GAT=1"),
          QStringLiteral("Ethernet_GAT4=255"), QStringLiteral("Ethernet_IP1=0")},
         [](vo::Par_Gen& S) {
             // Both sides were given 0, yet only SER_ASCII keeps it; SER_RTU ends at 1.
             S.SER_RTU = 1;
             S.SER_ASCII = 0;
             S.DATA_ASCII = 0;
             S.TO_ASCII = QStringLiteral("60000");
             // The text "1" is stored as true; the bad-arguments test shows the text "true" itself
             // is refused.
             S.Ethernet_EN_GAT = true;
             S.Ethernet_GAT4 = QStringLiteral("255");
             S.Ethernet_IP1 = QStringLiteral("0");
         }},
        // The slave's TimeOut is hidden: outside the range, but an integer as the images need it,
        // and saved as it is.
        {QByteArray(),
         {QStringLiteral("TO_RTU=") + Long_Number},
         [&](vo::Par_Gen& S) {
             S.TO_RTU = Long_Number;
         }},
        // A hand-written file comes out in the dialog's form.
        {Hand_Written,
         {QStringLiteral("MODE_DEV=1"), QStringLiteral("TO_RTU=1"), QStringLiteral("TO_ASCII=99999")},
         [](vo::Par_Gen& S) {
             S.MODE_DEV = 1;
             S.TO_RTU = QStringLiteral("1");
             // 99999 is outside the TimeOut range but passes, because with MODE_DEV=1 the Modbus
             // ASCII TimeOut is the hidden one; the failing-check test shows mode 1 checks the RTU
             // side.
             S.TO_ASCII = QStringLiteral("99999");
         }},
    };
    for (const auto& Case : Cases) {
        const Config_Folder Config(Case.Start);
        // The expected parameters come from loading the same start bytes, not from anything the
        // command reports.
        vo::Par_Gen Expected = Loaded(Case.Start);
        Case.Expect(Expected);

        const Run_Result Result = Set(Config, Case.Changes);
        // Cut to 80 characters because the third case carries the 5000-zero number.
        const std::string Name = Case.Changes.join(u' ').left(80).toStdString();
        EXPECT_EQ(Result.Exit_Code, 0) << Name;
        EXPECT_TRUE(Result.Out.isEmpty()) << Name;
        EXPECT_EQ(Result.Err_Lines, QStringList()) << Name;
        // Compared as bytes, so the element order, the escaping and the layout must match the
        // dialog's save, not just the values.
        EXPECT_EQ(Read_All(Config.ParGen), vo::Par_Gen_Bytes(Expected)) << Name;
        // ParGen.xml must be the only file left, so no temporary or backup file may stay beside
        // it.
        EXPECT_EQ(QDir(Config.Path()).entryList(QDir::Files), QStringList{QStringLiteral("ParGen.xml")})
            << Name;
    }
}

TEST(Cli_Set, What_It_Saves_Is_What_Show_And_Check_Then_Read) {
    const Config_Folder Config;
    ASSERT_EQ(Set(Config, {QStringLiteral("Device_Type_Type=0"), QStringLiteral("DATA_RTU=1"),
                           QStringLiteral("TO_ASCII=250")})
                  .Exit_Code,
              0);
    const QByteArray First = Read_All(Config.ParGen);
    const Run_Result Shown = Run_Cli({QStringLiteral("show"), Config.Path()});
    // show prints the fields in the dialog's order, starting with the values just set and the
    // defaults between them.
    EXPECT_TRUE(Shown.Out.startsWith(QStringLiteral("Device_Type_Type=0\nMODE_DEV=0\nSER_RTU=1\nBAUD_RTU=7\n"
                                                    "PAR_RTU=0\nDATA_RTU=1\n")))
        << Shown.Out.toStdString();
    EXPECT_TRUE(Shown.Out.contains(QStringLiteral("\nTO_ASCII=250\n")));
    EXPECT_TRUE(Shown.Out.contains(QStringLiteral("\nDATA_RTU=6\n")));
    // check accepts what set saved, so set's own checks agree with check's.
    EXPECT_EQ(Run_Cli({QStringLiteral("check"), Config.Path()}).Out, QStringLiteral("OK\n"));

    // Saving the same values again gives the same bytes.
    ASSERT_EQ(Set(Config, {QStringLiteral("TO_ASCII=250")}).Exit_Code, 0);
    // Setting a value the file already holds rewrites the same bytes, so saving gives the same
    // output each time for the same values.
    EXPECT_EQ(Read_All(Config.ParGen), First);
}

// A stored value outside its list would read as nothing chosen and be saved so, beside the change
// the user asked for: refused, unless the change replaces it.
TEST(Cli_Set, A_Stored_Value_Outside_Its_List_Is_Not_Lost_By_Another_Change) {
    // An otherwise valid image fixture with PAR_RTU raised to 256, outside its list of 0 to 2.
    const QByteArray Stored = Read_All(QStringLiteral(VO_TEST_DATA "/image/ParGen.xml"))
                                  .replace("<PAR_RTU>2</PAR_RTU>", "<PAR_RTU>256</PAR_RTU>");
    const Config_Folder Config(Stored);
    // A change to an unrelated field is refused with exit 1, so PAR_RTU is not saved as nothing
    // chosen behind the user's back.
    const Run_Result Other = Set(Config, {QStringLiteral("BAUD_ASCII=3")});
    EXPECT_EQ(Other.Exit_Code, 1);
    EXPECT_EQ(
        Other.Err_Lines,
        QStringList{QStringLiteral("vo40913-cli: \"%1\": the element PAR_RTU holds \"256\", which is not an "
                                   "entry of its list (0 to 2); give it a value of its list to replace it")
                        .arg(vo_test::Shown(Config.ParGen))});
    // The refused call left every byte as it was.
    EXPECT_EQ(Read_All(Config.ParGen), Stored);
    // A list value for PAR_RTU in the same call replaces the bad value, so the other change now
    // goes through.
    const Run_Result Replaced = Set(Config, {QStringLiteral("PAR_RTU=0"), QStringLiteral("BAUD_ASCII=3")});
    EXPECT_EQ(Replaced.Exit_Code, 0) << Replaced.Err_Lines.join(u'\n').toStdString();
    EXPECT_EQ(Run_Cli({QStringLiteral("check"), Config.Path()}).Out, QStringLiteral("OK\n"));
}

TEST(Cli_Set, A_Failing_Check_Prints_Its_Message_And_Leaves_The_File_Alone) {
    const QByteArray Hand_Written = Read_All(Hand_Written_File);
    const struct {
        QByteArray Start;
        QStringList Changes;
        const char* Message;
    } Cases[] = {
        {QByteArray(),
         {QStringLiteral("TO_ASCII=0")},
         "Modbus ASCII!! TimeOut must be between 1 and 60000 milliseconds"},
        // The operation mode set in the same call decides which TimeOut is shown.
        {QByteArray(),
         {QStringLiteral("MODE_DEV=1"), QStringLiteral("TO_RTU=60001")},
         "Modbus RTU!! TimeOut must be between 1 and 60000 milliseconds"},
        // Both sides fail: the Modbus RTU message comes first.
        {QByteArray(),
         {QStringLiteral("PAR_RTU=1"), QStringLiteral("STOP_RTU=1"), QStringLiteral("TO_ASCII=abc")},
         "Modbus RTU!! Stop Bits must be 1 if Parity is different form NONE"},
        {QByteArray(),
         {QStringLiteral("Device_Type_Type=0"), QStringLiteral("SER_RTU=0"), QStringLiteral("DATA_RTU=2")},
         "Modbus RTU!! Data Bits must be 8 in RS232 device"},
        {QByteArray(),
         {QStringLiteral("Ethernet_IP3=256")},
         "Error Ethernet!! IP Address 3 must be between 0 and 255"},
        {QByteArray(),
         {QStringLiteral("Ethernet_EN_GAT=1"), QStringLiteral("Ethernet_GAT1=")},
         "Error Ethernet!! GATEWAY IP 1 must be between 0 and 255"},
        // The hand-written TimeOut "<500>" of the Modbus RTU side is shown in mode 1.
        {Hand_Written,
         {QStringLiteral("MODE_DEV=1")},
         "Modbus RTU!! TimeOut must be between 1 and 60000 milliseconds"},
    };
    for (const auto& Case : Cases) {
        const Config_Folder Config(Case.Start);
        const Run_Result Result = Set(Config, Case.Changes);
        EXPECT_EQ(Result.Exit_Code, 1) << Case.Message;
        EXPECT_TRUE(Result.Out.isEmpty()) << Case.Message;
        // Exactly one line: the dialog's own message, without the program's name in front, and
        // only the first failing check.
        EXPECT_EQ(Result.Err_Lines, QStringList{QString::fromUtf8(Case.Message)});
        // With no starting file, a refused set must not create one. With a starting file, the next
        // line checks its bytes are unchanged.
        EXPECT_EQ(QFile::exists(Config.ParGen), !Case.Start.isEmpty()) << Case.Message;
        EXPECT_EQ(Read_All(Config.ParGen), Case.Start) << Case.Message;
    }
}

TEST(Cli_Set, Bad_Arguments_Change_Nothing) {
    const QByteArray Hand_Written = Read_All(Hand_Written_File);
    // One folder serves every case, so each case also proves the cases before it left the
    // hand-written bytes in place.
    const Config_Folder Config(Hand_Written);
    const struct {
        QStringList Changes;
        // 1 for a value the command refuses, 2 for arguments not in the command's form; the case
        // list shows the exit-2 errors include the usage line.
        int Exit_Code;
        const char* Error_Part;
    } Cases[] = {
        {{QStringLiteral("Speed=3")}, 1, "unknown element \"Speed\""},
        {{QStringLiteral("mode_dev=1")}, 1, "did you mean MODE_DEV?"},
        {{QStringLiteral("BAUD_RTU=9")}, 1, "BAUD_RTU: \"9\" is not an entry of the list"},
        {{QStringLiteral("BAUD_RTU=-1")}, 1, "BAUD_RTU: \"-1\" is not an entry of the list"},
        {{QStringLiteral("Ethernet_EN_GAT=true")}, 1, "Ethernet_EN_GAT: \"true\" is neither"},
        {{QStringLiteral("TO_RTU=1\n0")}, 1, "TO_RTU: the value holds a control character"},
        // A good change before a bad one is not saved either.
        {{QStringLiteral("MODE_DEV=1"), QStringLiteral("TO_RTU=500"), QStringLiteral("PAR_RTU=abc")},
         1,
         "PAR_RTU: \"abc\" is not an entry of the list"},
        {{QStringLiteral("MODE_DEV")}, 2, "\"MODE_DEV\" is not of the form Element=value"},
        {{QStringLiteral("MODE_DEV=1"), QStringLiteral("TO_RTU")},
         2,
         "Usage: vo40913-cli set CONFIG Element=value ..."},
        {{}, 2, "Usage: vo40913-cli set CONFIG Element=value ..."},
    };
    for (const auto& Case : Cases) {
        const Run_Result Result = Set(Config, Case.Changes);
        const std::string Name = Case.Changes.join(u' ').toStdString();
        EXPECT_EQ(Result.Exit_Code, Case.Exit_Code) << Name;
        EXPECT_TRUE(Result.Out.isEmpty()) << Name;
        // Only a part of the joined lines is matched, because a usage error puts the usage line
        // after the reason.
        EXPECT_TRUE(Result.Err_Lines.join(u'\n').contains(QString::fromUtf8(Case.Error_Part)))
            << Name << ": " << Result.Err_Lines.join(u'\n').toStdString();
        EXPECT_EQ(Read_All(Config.ParGen), Hand_Written) << Name;
    }
    // With no CONFIG at all, set is a usage error as well.
    EXPECT_EQ(Run_Cli({QStringLiteral("set")}).Exit_Code, 2);
}

#ifndef _WIN32
// Linux only: Windows makes a shortcut, an ordinary file, in place of the link.
TEST(Cli_Set, A_File_That_Cannot_Be_Written_Is_Reported) {
    // A link into a folder that is gone: reading finds no file, writing fails whatever the rights.
    const Config_Folder Config;
    // ParGen.xml becomes a link into a "gone" folder that does not exist.
    ASSERT_TRUE(QFile::link(Config.Dir.filePath(QStringLiteral("gone/ParGen.xml")), Config.ParGen));
    const Run_Result Result = Set(Config, {QStringLiteral("MODE_DEV=1")});
    EXPECT_EQ(Result.Exit_Code, 1);
    EXPECT_TRUE(Result.Out.isEmpty());
    ASSERT_EQ(Result.Err_Lines.size(), 1);
    EXPECT_TRUE(Result.Err_Lines.first().startsWith(QStringLiteral("vo40913-cli: Cannot write \"")))
        << Result.Err_Lines.first().toStdString();
    // System is in the filter so the dangling link itself is listed; it must still be the only
    // entry, with no temporary file left beside it.
    EXPECT_EQ(QDir(Config.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{QStringLiteral("ParGen.xml")});
}
#endif
