/*
 * Runs Build_And_Save_Images against a ParGen.xml in a temporary project and checks what lands in
 * its bin folder. On success, bank.bin, bankK.bin and the returned image must all equal an
 * independent Build_Ok of the same file. A build failure, a failed write or no open configuration
 * must return an error and leave the files already on disk as they were. Before each test the
 * fixture fills Shared_State with the default strings, the project path and the file paths derived
 * from it.
 */
#include "File_Bytes.h"
#include "Par_Gen_Fixture.h"
#include "Qt_Print.h"
#include "image/Image_Files.h"
#include "image/Image_Save.h"
#include "lang/String_Table.h"
#include "shell/Shared_State.h"
#include "shell/Startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using vo_test::Read_All;
using vo_test::Write_All;

namespace {

// An open configuration in a temporary folder, with its bin folder.
class Build_And_Save : public testing::Test {
protected:
    // Declared before Bin, whose initializer reads this path. Members are built in declaration
    // order, so moving this below Bin would hand Bin a directory not yet built.
    QTemporaryDir Project;
    vo::Shared_State State;
    QString Bin = vo::Bin_Folder(Project.path());

    void SetUp() override {
        vo::Load_Default_Strings(State.Lang_Strings);
        // Project_Path is set before Set_Files, which the tests rely on to point State.ParGen_File
        // into this project.
        State.Project_Path = Project.path();
        vo::Set_Files(State);
        ASSERT_TRUE(QDir().mkpath(Bin));
    }

    QByteArray Bank() const { return Read_All(vo::Bank_File_Path(Bin)); }
    QByteArray BankK() const { return Read_All(vo::BankK_File_Path(Bin)); }
};

} // namespace

TEST_F(Build_And_Save, Writes_What_The_Builder_Gives) {
    // In the second case a null content removes the Ethernet_EN_GAT element altogether.
    const struct {
        const char* Name;
        std::vector<vo_test::Element_Edit> Edits;
    } Cases[] = {
        {"fixture", {}},
        {"RTU on RS232, no gateway", {{"SER_RTU", QStringLiteral("0")}, {"Ethernet_EN_GAT", std::nullopt}}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        vo_test::Write_Par_Gen(Project.path(), Case.Edits);
        // Expected is built straight from the file just written, so the save is compared with the
        // builder's own output rather than with fixed bytes.
        const vo::Config_Image Expected = vo_test::Build_Ok(State.ParGen_File);

        const vo::Image_Build Saved = vo::Build_And_Save_Images(State);
        ASSERT_TRUE(Saved) << Saved.Error().toStdString();
        EXPECT_EQ(Bank(), Expected.Bank_Bytes());
        EXPECT_EQ(BankK(), Expected.BankK_Bytes());
        EXPECT_EQ(Saved->Bank_Bytes(), Expected.Bank_Bytes());
        EXPECT_EQ(Saved->BankK_Bytes(), Expected.BankK_Bytes());
    }
}

TEST_F(Build_And_Save, A_Failed_Build_Leaves_The_Old_Images) {
    const struct {
        const char* Name;
        QByteArray Par_Gen;
        const char* Error_Part;
    } Cases[] = {
        {"not XML", Read_All(vo_test::Test_Data_Path("image/Broken.xml")), "is not valid XML"},
        {"declaration first", Read_All(vo_test::Test_Data_Path("image/Declaration_First.xml")),
         "does not begin with its root element"},
        {"strict element missing", "<Par_Gen><MODE_DEV>1</MODE_DEV></Par_Gen>",
         "the element SER_RTU is missing"},
        // What the builder makes of no file at all: baud 0, which no device takes.
        {"never saved", QByteArray(), "were never saved"},
        {"a list value out of its list",
         Read_All(vo_test::Test_Data_Path("image/ParGen.xml")).replace("<BAUD_RTU>3<", "<BAUD_RTU>99<"),
         "the element BAUD_RTU holds \"99\", which is not an entry of its list (0 to 7)"},
        {"unfit for the device",
         Read_All(vo_test::Test_Data_Path("image/ParGen.xml")).replace("<PAR_RTU>2<", "<PAR_RTU>-1<"),
         "PAR_RTU in bankK.bin (serial slot 0) is 255, not a parity of the list"},
        {"an address byte that does not fit",
         Read_All(vo_test::Test_Data_Path("image/ParGen.xml"))
             .replace("<Ethernet_IP1>10<", "<Ethernet_IP1>300<"),
         "IP Address 1 must be between 0 and 255"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Each case plants marker contents and removes any ParGen.xml. An empty Par_Gen then
        // leaves no file at all, which is the never-saved case.
        Write_All(vo::Bank_File_Path(Bin), "old bank");
        Write_All(vo::BankK_File_Path(Bin), "old bankK");
        QFile::remove(State.ParGen_File);
        if (!Case.Par_Gen.isEmpty())
            Write_All(State.ParGen_File, Case.Par_Gen);

        const vo::Image_Build Saved = vo::Build_And_Save_Images(State);
        EXPECT_FALSE(Saved);
        // Only a distinctive part of each message is matched, so the rest of the wording may
        // change.
        EXPECT_TRUE(Saved.Error().contains(QLatin1String(Case.Error_Part))) << Saved.Error().toStdString();
        EXPECT_EQ(Bank(), QByteArray("old bank"));
        EXPECT_EQ(BankK(), QByteArray("old bankK"));
    }
}

TEST_F(Build_And_Save, A_Failed_Write_Names_The_File) {
    vo_test::Write_Par_Gen(Project.path());
    // With the bin folder gone, writing bank.bin fails. The error must name that file, and the
    // folder must still be absent afterwards, so the save does not create it.
    ASSERT_TRUE(QDir(Bin).removeRecursively());
    const vo::Image_Build Saved = vo::Build_And_Save_Images(State);
    EXPECT_FALSE(Saved);
    EXPECT_TRUE(Saved.Error().contains(QStringLiteral("\"%1\"").arg(vo::Bank_File_Path(Bin))))
        << Saved.Error().toStdString();
    EXPECT_FALSE(QFileInfo::exists(Bin));
}

// The images go as a pair: when bankK.bin cannot take the new block, bank.bin keeps the old
// stream, so no pair on disk was built from two sets of parameters.
TEST_F(Build_And_Save, A_BankK_That_Cannot_Be_Written_Keeps_The_Old_Bank) {
    vo_test::Write_Par_Gen(Project.path());
    Write_All(vo::Bank_File_Path(Bin), "old bank");
    // A folder with bankK.bin's name makes that file unwritable. bank.bin must keep its old
    // content, so a mixed pair never reaches disk.
    ASSERT_TRUE(QDir().mkdir(vo::BankK_File_Path(Bin)));
    const vo::Image_Build In_Place_Of_A_Folder = vo::Build_And_Save_Images(State);
    EXPECT_FALSE(In_Place_Of_A_Folder);
    EXPECT_EQ(In_Place_Of_A_Folder.Error(),
              QStringLiteral("Cannot write \"%1\": it is not a regular file").arg(vo::BankK_File_Path(Bin)));
    EXPECT_EQ(Bank(), QByteArray("old bank"));
#ifndef _WIN32
    // A link leading out: refused before bank.bin is touched, the file outside left alone.
    QTemporaryDir Outside;
    const QString Target = Outside.filePath(QStringLiteral("victim"));
    Write_All(Target, "outside");
    // The folder goes first so the symbolic link can take its name. The save must then fail, and
    // neither bank.bin nor the file the link points to may change.
    ASSERT_TRUE(QDir(vo::BankK_File_Path(Bin)).removeRecursively());
    ASSERT_TRUE(QFile::link(Target, vo::BankK_File_Path(Bin)));
    EXPECT_FALSE(vo::Build_And_Save_Images(State));
    EXPECT_EQ(Bank(), QByteArray("old bank"));
    EXPECT_EQ(Read_All(Target), QByteArray("outside"));
#endif
}

TEST(Build_And_Save_Closed, Without_An_Open_Configuration_Nothing_Is_Written) {
    // The bin folder of an empty Project_Path would be the root's bin folder.
    vo::Shared_State State;
    // Set_Files still runs here, so the refusal has to come from the empty Project_Path itself.
    vo::Set_Files(State);
    const vo::Image_Build Saved = vo::Build_And_Save_Images(State);
    EXPECT_FALSE(Saved);
    EXPECT_EQ(Saved.Error(), QStringLiteral("No configuration is open"));
}
