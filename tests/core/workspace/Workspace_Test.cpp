/*
 * Checks creating, refusing, listing and finding configurations against a fresh folder tree in a
 * temporary directory. The fixture points the shared state at an exe folder inside that directory,
 * makes the projects folder and loads the language. Each test therefore starts with an empty
 * projects folder and can compare errors with the loaded message texts. Creation goes through
 * Create_Configuration. The tests then read back the state fields it sets, the folders it leaves,
 * or what Load_Existing_Configuration lists.
 */
#include "Private_Mounts.h"
#include "Qt_Print.h"
#include "Shown_Path.h"
#include "Tree_Listing.h"
#include "lang/String_Table.h"
#include "shell/Shared_State.h"
#include "shell/Startup.h"
#include "workspace/Workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Workspace : public testing::Test {
protected:
    void SetUp() override {
        // Set_Folders derives Projects_Dir and the other folders from the exe path. The projects
        // folder is made here because Create_Configuration refuses when it is missing, as a later
        // test shows. Load_Language must run before any State.Text the tests compare against.
        vo::Set_Folders(State, Root.filePath(QStringLiteral("exe")));
        QDir().mkpath(State.Projects_Dir);
        vo::Load_Language(State);
    }

    // Lists the whole temporary tree, not just the projects folder, so a name such as ../Escape or
    // an absolute path that wrote outside it would still show up.
    QStringList Everything() const { return vo_test::Tree_Listing(Root.path()); }

    QTemporaryDir Root;
    vo::Shared_State State;
};

} // namespace

TEST_F(Workspace, Creates_And_Opens_A_Configuration_With_Its_Bin_Folder) {
    const vo::Result<QString> Created = vo::Create_Configuration(State, QStringLiteral("Plant 1"));
    ASSERT_TRUE(Created);
    EXPECT_EQ(*Created, State.Project_Path);
    EXPECT_TRUE(QFileInfo(State.Projects_Dir + QStringLiteral("/Plant 1/bin")).isDir());
    EXPECT_EQ(State.Project_Name, QStringLiteral("Plant 1"));
    EXPECT_EQ(State.Project_Path, vo_test::Shown(State.Projects_Dir + QStringLiteral("/Plant 1")));
    EXPECT_EQ(State.ParGen_File, vo_test::Shown(State.Projects_Dir + QStringLiteral("/Plant 1/ParGen.xml")));
    // Creating sets the parameter file's path but does not write the file.
    EXPECT_FALSE(QFileInfo::exists(State.ParGen_File));
    EXPECT_EQ(vo::Open_Configuration_Name(State), QStringLiteral("Plant 1"));
}

TEST_F(Workspace, Refused_Names_Create_Nothing_Anywhere) {
    QDir(State.Projects_Dir).mkdir(QStringLiteral("Existing"));
    // Taken after Existing is made, so only the attempts below can change the listing.
    const QStringList Before = Everything();
    const struct {
        QString Name;
        int Message;
    } Cases[] = {
        {QString(), vo::Msg_Name_Empty},
        {QStringLiteral("Existing"), vo::Msg_Name_Exists},
        {QStringLiteral("   "), vo::Msg_Name_Refused},
        {QStringLiteral("."), vo::Msg_Name_Refused},
        {QStringLiteral(".."), vo::Msg_Name_Refused},
        {QStringLiteral("a/b"), vo::Msg_Name_Refused},
        {QStringLiteral("../Escape"), vo::Msg_Name_Refused},
        {QStringLiteral("a\\b"), vo::Msg_Name_Refused},
        {Root.filePath(QStringLiteral("Absolute")), vo::Msg_Name_Refused},
        {QString(300, u'x'), vo::Msg_Name_Refused},
#ifdef _WIN32
        // Names Windows cannot give a folder as they are.
        {QStringLiteral("a:b"), vo::Msg_Name_Refused},
        {QStringLiteral("C:Plant"), vo::Msg_Name_Refused},
        {QStringLiteral("Plant?"), vo::Msg_Name_Refused},
        {QStringLiteral("Plant."), vo::Msg_Name_Refused},
        {QStringLiteral("Plant "), vo::Msg_Name_Refused},
        {QStringLiteral("con"), vo::Msg_Name_Refused},
        {QStringLiteral("NUL.txt"), vo::Msg_Name_Refused},
        {QStringLiteral("Com3"), vo::Msg_Name_Refused},
#endif
    };
    for (const auto& Case : Cases) {
        const vo::Result<QString> Created = vo::Create_Configuration(State, Case.Name);
        EXPECT_EQ(Created.Error(), State.Text(Case.Message)) << Case.Name.toStdString();
        // Only a name that is already taken counts as Other; every other refusal is Invalid.
        EXPECT_EQ(Created.Kind(),
                  Case.Message == vo::Msg_Name_Exists ? vo::Failure_Kind::Other : vo::Failure_Kind::Invalid);
        EXPECT_FALSE(State.Project_Open());
    }
    EXPECT_EQ(Everything(), Before);
}

TEST_F(Workspace, A_Bin_Folder_That_Cannot_Be_Made_Leaves_Nothing_Created) {
    // A file system with an inode left for the configuration folder but none for its bin folder.
    const std::string Skip = vo_test::Run_In_Private_Mounts([&] {
        // An empty text means the mount succeeded. A non-empty text returned by
        // Run_In_Private_Mounts becomes a skip below rather than a failure.
        ASSERT_EQ(vo_test::Mount_Tmpfs(State.Projects_Dir, "size=64k,nr_inodes=2"), "");
        EXPECT_EQ(vo::Create_Configuration(State, QStringLiteral("Plant1")).Error(),
                  State.Text(vo::Msg_Bin_Not_Created));
        // The configuration folder that was made must be gone again, so the listing is empty.
        EXPECT_TRUE(vo::Load_Existing_Configuration(State.Projects_Dir).isEmpty());
        EXPECT_FALSE(State.Project_Open());
        EXPECT_TRUE(State.ParGen_File.isEmpty());
    });
    if (!Skip.empty())
        GTEST_SKIP() << Skip;
}

TEST_F(Workspace, Missing_Projects_Folder_Refuses_And_Lists_Nothing) {
    QDir(State.Projects_Dir).removeRecursively();
    // With the projects folder gone, even a good name is refused as a bad name, not as a failed
    // bin folder.
    EXPECT_EQ(vo::Create_Configuration(State, QStringLiteral("Plant1")).Error(),
              State.Text(vo::Msg_Name_Refused));
    EXPECT_TRUE(vo::Load_Existing_Configuration(State.Projects_Dir).isEmpty());
}

TEST_F(Workspace, Lists_Folders_Only_Sorted_Without_Case) {
    for (const char* Name : {"beta", "Alpha", "gamma", "Alpha2"})
        QDir(State.Projects_Dir).mkdir(QString::fromUtf8(Name));
    // A plain file beside the folders must not appear in the list.
    QFile(State.Projects_Dir + QStringLiteral("/afile")).open(QIODevice::WriteOnly);
    EXPECT_EQ(vo::Load_Existing_Configuration(State.Projects_Dir),
              (QStringList{QStringLiteral("Alpha"), QStringLiteral("Alpha2"), QStringLiteral("beta"),
                           QStringLiteral("gamma")}));
}

TEST(Search_Open_Conf, Folds_Ascii_Letters_Only_And_Takes_The_First_Match) {
    const QStringList SL{QStringLiteral("plant"), QStringLiteral("PLANT"), QString::fromUtf8("Über"),
                         QStringLiteral("x")};
    // Plant folds to plant at index 0 before PLANT at 1 is reached. über does not match Über
    // because Ü is outside ASCII and is not folded.
    EXPECT_EQ(vo::Search_Open_Conf(SL, QStringLiteral("Plant")), 0);
    EXPECT_EQ(vo::Search_Open_Conf(SL, QString::fromUtf8("Über")), 2);
    EXPECT_EQ(vo::Search_Open_Conf(SL, QString::fromUtf8("über")), -1);
    EXPECT_EQ(vo::Search_Open_Conf(SL, QStringLiteral("X")), 3);
    // An empty name and an empty list both give -1.
    EXPECT_EQ(vo::Search_Open_Conf(SL, QString()), -1);
    EXPECT_EQ(vo::Search_Open_Conf({}, QStringLiteral("x")), -1);
}

TEST(Search_Open_Conf, An_Exact_Name_Wins_Over_One_Differing_In_Case) {
    const QStringList SL{QStringLiteral("Plant1"), QStringLiteral("plant1"), QStringLiteral("PLANT1")};
    for (const QString& Name : SL)
        EXPECT_EQ(vo::Search_Open_Conf(SL, Name), SL.indexOf(Name)) << Name.toStdString();
    // pLANT1 matches none of the three exactly, so the first case-insensitive match, index 0, is
    // taken.
    EXPECT_EQ(vo::Search_Open_Conf(SL, QStringLiteral("pLANT1")), 0);
}

#ifdef _WIN32
TEST(Configuration_Name, Names_That_Only_Look_Like_Devices_Are_Names) {
    // COM1 to COM9 are Windows device names. COM10 and names that only start with a device word
    // are accepted, unlike Com3 above.
    for (const char* Name : {"COM10", "Console", "Plant.v2", "LPT", "Auxiliary 1"})
        EXPECT_TRUE(vo::Is_Safe_Configuration_Name(QString::fromUtf8(Name))) << Name;
}
#endif
