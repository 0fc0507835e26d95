/*
 * Tests the build command of vo40913-cli: its images must match, byte for byte, those the update
 * step's own function writes, and any refused or failed build must leave the old images and the
 * parameter file as they were. Built_Config extends Config_Folder with a bin folder and the bank
 * and bankK paths derived from it. Each test writes a configuration, runs the built program
 * through Run_Cli, then checks the exit code (0 success, 1 refused or failed, 2 wrong argument
 * count), standard output, the error lines and the files.
 */
#include "Cli_Run.h"
#include "Qt_Print.h"
#include "image/Image_Files.h"
#include "image/Image_Save.h"
#include "shell/Shared_State.h"
#include "shell/Startup.h"

namespace {

using vo_test::Config_Folder;
using vo_test::Read_All;
using vo_test::Run_Cli;
using vo_test::Run_Result;
using vo_test::Shown;
using vo_test::Test_Data;
using vo_test::Write_All;

// A configuration folder with its bin folder, as a new configuration gets it.
struct Built_Config : Config_Folder {
    // The base constructor has already written ParGen.xml (unless the bytes are empty), and Bin
    // was set before this body runs.
    explicit Built_Config(const QByteArray& Par_Gen = QByteArray()) : Config_Folder(Par_Gen) {
        EXPECT_TRUE(QDir().mkpath(Bin));
    }

    // Bank and BankK are derived from Bin, so Bin must stay declared above them.
    QString Bin = vo::Bin_Folder(Path());
    QString Bank = vo::Bank_File_Path(Bin);
    QString BankK = vo::BankK_File_Path(Bin);
};

} // namespace

TEST(Cli_Build, Writes_The_Images_The_Update_Step_Writes) {
    const struct {
        const char* Name;
        QByteArray Par_Gen;
        int Bank_Size;
    } Cases[] = {
        {"fixture", Test_Data("image/ParGen.xml"), 19},
        // The strict elements only; every other one falls back on its default. The slave's TimeOut
        // is out of the dialog's range, which the device does not read.
        {"leading elements only",
         "<Par_Gen><MODE_DEV>0</MODE_DEV><SER_RTU>01</SER_RTU><BAUD_RTU>3</BAUD_RTU><PAR_RTU>0</PAR_RTU>"
         "<TO_RTU>70000</TO_RTU><SER_ASCII>1</SER_ASCII><BAUD_ASCII>7</BAUD_ASCII><PAR_ASCII>0</PAR_ASCII>"
         "<TO_ASCII>300</TO_ASCII></Par_Gen>",
         19},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const Built_Config Config(Case.Par_Gen);
        // The same configuration, written by the update step's own function.
        const Built_Config Update(Case.Par_Gen);
        vo::Shared_State State;
        State.Project_Path = Update.Path();
        vo::Set_Files(State);
        ASSERT_TRUE(vo::Build_And_Save_Images(State));

        const Run_Result Result = Run_Cli({QStringLiteral("build"), Config.Path()});
        EXPECT_EQ(Result.Exit_Code, 0);
        // Both cases give a 19-byte bank and a 2048-byte bankK.
        EXPECT_EQ(Result.Out, QStringLiteral("%1: %2 bytes\n%3: 2048 bytes\n")
                                  .arg(Shown(Config.Bank))
                                  .arg(Case.Bank_Size)
                                  .arg(Shown(Config.BankK)));
        EXPECT_EQ(Result.Err_Lines, QStringList());
        EXPECT_EQ(Read_All(Config.Bank), Read_All(Update.Bank));
        EXPECT_EQ(Read_All(Config.BankK), Read_All(Update.BankK));
        // The build does not rewrite ParGen.xml, not even the sparse case whose missing elements
        // take defaults.
        EXPECT_EQ(Read_All(Config.ParGen), Case.Par_Gen);
    }
}

// bin/ is also what a user may hand to an updater by hand: images an update would refuse are
// never written there.
TEST(Cli_Build, Writes_No_Images_An_Update_Would_Refuse) {
    const struct {
        const char* Name;
        QByteArray Par_Gen; // empty: no parameter file
        const char* Error;
    } Cases[] = {
        {"parameters never saved", QByteArray(),
         "Error! The parameters of this configuration were never saved: open Set Communication, check "
         "them and confirm with OK before the update"},
        // A parity of -1 in a file edited by hand, which the builder writes as 255.
        {"parity outside the list",
         QByteArray(Test_Data("image/ParGen.xml")).replace("<PAR_RTU>2</PAR_RTU>", "<PAR_RTU>-1</PAR_RTU>"),
         "Error! The images are not fit for the device, nothing was sent: PAR_RTU in bankK.bin (serial "
         "slot 0) is 255, not a parity of the list"},
        // The master's TimeOut, which 16 bits would carry as 1 ms.
        {"master TimeOut above 16 bits",
         QByteArray(Test_Data("image/ParGen.xml")).replace("<TO_RTU>1000<", "<TO_RTU>65537<"),
         "Modbus RTU!! TimeOut must be between 1 and 60000 milliseconds"},
        // An address byte the image would carry as 44.
        {"address byte above 255",
         QByteArray(Test_Data("image/ParGen.xml")).replace("<Ethernet_IP1>10<", "<Ethernet_IP1>300<"),
         "Error Ethernet!! IP Address 1 must be between 0 and 255"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const Built_Config Config(Case.Par_Gen);
        // Stale images are written first, so the checks below show that a refused build leaves
        // them untouched.
        Write_All(Config.Bank, "old bank");
        Write_All(Config.BankK, "old bankK");

        const Run_Result Result = Run_Cli({QStringLiteral("build"), Config.Path()});
        EXPECT_EQ(Result.Exit_Code, 1);
        EXPECT_TRUE(Result.Out.isEmpty());
        QStringList Expected{QStringLiteral("vo40913-cli: ") + QString::fromUtf8(Case.Error)};
        // Only the case without a parameter file gets the second hint line.
        if (Case.Par_Gen.isEmpty())
            Expected.append(
                QStringLiteral("vo40913-cli: on the command line, set CONFIG Element=value saves them "
                               "(show CONFIG prints the values the dialog would show)"));
        EXPECT_EQ(Result.Err_Lines, Expected);
        EXPECT_EQ(Read_All(Config.Bank), QByteArray("old bank"));
        EXPECT_EQ(Read_All(Config.BankK), QByteArray("old bankK"));
        // Config_Folder writes no file for empty bytes, and the refused build must not create one.
        EXPECT_EQ(QFileInfo::exists(Config.ParGen), !Case.Par_Gen.isEmpty());
    }
}

TEST(Cli_Build, A_Failed_Build_Prints_The_Error_And_Keeps_The_Old_Images) {
    const struct {
        QByteArray Par_Gen;
        const char* Error; // after "vo40913-cli: \"ParGen.xml\": "
    } Cases[] = {
        {"<Par_Gen><MODE_DEV>1</MODE_DEV><SER_RTU>1</SER_RTU></Par_Gen>", "the element BAUD_RTU is missing"},
        {"<Par_Gen><MODE_DEV>1</MODE_DEV><SER_RTU>RS485</SER_RTU></Par_Gen>",
         "the element SER_RTU holds \"RS485\", which is not an integer"},
        {Test_Data("image/Declaration_First.xml"),
         "the file does not begin with its root element (an XML declaration or a comment comes first), so "
         "none of its values can be read"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Error);
        const Built_Config Config(Case.Par_Gen);
        Write_All(Config.Bank, "old bank");
        Write_All(Config.BankK, "old bankK");

        const Run_Result Result = Run_Cli({QStringLiteral("build"), Config.Path()});
        EXPECT_EQ(Result.Exit_Code, 1);
        EXPECT_TRUE(Result.Out.isEmpty());
        // Parse errors are prefixed with the shown path of ParGen.xml.
        EXPECT_EQ(Result.Err_Lines, QStringList{QStringLiteral("vo40913-cli: \"%1\": %2")
                                                    .arg(Shown(Config.ParGen), QLatin1String(Case.Error))});
        EXPECT_EQ(Read_All(Config.Bank), QByteArray("old bank"));
        EXPECT_EQ(Read_All(Config.BankK), QByteArray("old bankK"));
    }
}

TEST(Cli_Build, A_Bin_Folder_That_Cannot_Hold_The_Images_Is_Named) {
    const struct {
        const char* Name;
        bool Bin_Is_File;
    } Cases[] = {{"bin missing", false}, {"bin is a file", true}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const Built_Config Config(Test_Data("image/ParGen.xml"));
        // The bin folder made by Built_Config is removed; in the second case a file takes its
        // name.
        ASSERT_TRUE(QDir(Config.Bin).removeRecursively());
        if (Case.Bin_Is_File)
            Write_All(Config.Bin, "not a folder");

        const Run_Result Result = Run_Cli({QStringLiteral("build"), Config.Path()});
        EXPECT_EQ(Result.Exit_Code, 1);
        EXPECT_TRUE(Result.Out.isEmpty());
        ASSERT_EQ(Result.Err_Lines.size(), 1);
        EXPECT_TRUE(Result.Err_Lines.first().startsWith(
            QStringLiteral("vo40913-cli: Cannot write \"%1\": ").arg(Shown(Config.Bank))))
            << Result.Err_Lines.first().toStdString();
        // The build neither creates the missing folder nor replaces the file.
        EXPECT_EQ(QFileInfo::exists(Config.Bin), Case.Bin_Is_File);
        EXPECT_EQ(Read_All(Config.Bin), Case.Bin_Is_File ? QByteArray("not a folder") : QByteArray());
    }
}

TEST(Cli_Build, Wants_Exactly_One_Configuration) {
    const Built_Config Config;
    const struct {
        QStringList Args;
        const char* Reason;
    } Cases[] = {
        {{QStringLiteral("build")}, "vo40913-cli: no CONFIG given"},
        {{QStringLiteral("build"), Config.Path(), Config.Path()}, "vo40913-cli: one CONFIG only, not 2"}};
    for (const auto& Case : Cases) {
        const Run_Result Result = Run_Cli(Case.Args);
        // A wrong argument count exits with 2, not 1, and adds the usage line to the error.
        EXPECT_EQ(Result.Exit_Code, 2);
        EXPECT_TRUE(Result.Out.isEmpty());
        EXPECT_EQ(Result.Err_Lines, (QStringList{QString::fromUtf8(Case.Reason),
                                                 QStringLiteral("Usage: vo40913-cli build CONFIG")}));
    }
    // The rejected runs create no image.
    EXPECT_FALSE(QFile::exists(Config.Bank));
}
