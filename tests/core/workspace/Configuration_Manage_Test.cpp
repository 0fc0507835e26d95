/*
 * Checks the configuration actions on the PROJECTS folder: copying, renaming and deleting a
 * configuration, and emptying the trash that deleted configurations go to. The fixture sets the
 * folders under a temporary root and loads the language, so refusals carry the string table's
 * texts. It then makes "Plant 1" with its parameters, two images, a history and commissioning
 * data. Projects() lists the whole tree relative to PROJECTS, so each test compares what exists
 * before and after an action. The tests check which files a copy takes, which names are refused,
 * how another writer's lock blocks moves, and that links are never followed out of the
 * configuration or the trash.
 */
#include "File_Bytes.h"
#include "Qt_Print.h"
#include "Tree_Listing.h"
#include "lang/String_Table.h"
#include "shell/Shared_State.h"
#include "shell/Startup.h"
#include "util/Writer_Lock.h"
#include "workspace/Configuration_Manage.h"
#include "workspace/Workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using vo_test::Read_All;
using vo_test::Write_All;

// A configuration "Plant 1" with its three files, a history and commissioning data.
class Configuration_Manage : public testing::Test {
protected:
    void SetUp() override {
        vo::Set_Folders(State, Root.filePath(QStringLiteral("exe")));
        vo::Load_Language(State);
        QDir().mkpath(Path(QStringLiteral("Plant 1/bin")));
        QDir().mkpath(Path(QStringLiteral("Plant 1/History")));
        // Each file holds its own relative path followed by " of Plant 1", so a copied file's
        // bytes tell where it came from.
        for (const char* File :
             {"ParGen.xml", "bin/bank.bin", "bin/bankK.bin", "History/history.jsonl", "Commissioning.json"})
            Write_All(Path(QStringLiteral("Plant 1/") + QLatin1String(File)),
                      QByteArray(File) + " of Plant 1");
    }

    QString Path(const QString& Relative) const { return State.Projects_Dir + u'/' + Relative; }

    // What PROJECTS holds, relative to it.
    QStringList Projects() const {
        QStringList All = vo_test::Tree_Listing(State.Projects_Dir);
        // Drops PROJECTS and its slash, so ".../PROJECTS/Plant 1/bin" becomes "Plant 1/bin".
        for (QString& Entry : All)
            Entry.remove(0, State.Projects_Dir.size() + 1);
        return All;
    }

    QTemporaryDir Root;
    vo::Shared_State State;
};

// The fixture's tree in sorted order, folders included.
const QStringList Plant_1_Files = {
    QStringLiteral("Plant 1"),
    QStringLiteral("Plant 1/Commissioning.json"),
    QStringLiteral("Plant 1/History"),
    QStringLiteral("Plant 1/History/history.jsonl"),
    QStringLiteral("Plant 1/ParGen.xml"),
    QStringLiteral("Plant 1/bin"),
    QStringLiteral("Plant 1/bin/bank.bin"),
    QStringLiteral("Plant 1/bin/bankK.bin"),
};

} // namespace

TEST_F(Configuration_Manage, A_Copy_Takes_The_Parameters_And_Images_But_Not_The_Converters_Own_Records) {
    ASSERT_TRUE(vo::Copy_Configuration(State, QStringLiteral("Plant 1"), QStringLiteral("Plant 2")));
    // The copy holds only ParGen.xml and the bin images; the history and commissioning data stay
    // with Plant 1.
    const QStringList Copy = {QStringLiteral("Plant 2"), QStringLiteral("Plant 2/ParGen.xml"),
                              QStringLiteral("Plant 2/bin"), QStringLiteral("Plant 2/bin/bank.bin"),
                              QStringLiteral("Plant 2/bin/bankK.bin")};
    // Plant 1 entries sort before Plant 2 entries, so the expected listing is simply the two lists
    // joined.
    EXPECT_EQ(Projects(), Plant_1_Files + Copy);
    EXPECT_EQ(Read_All(Path(QStringLiteral("Plant 2/bin/bankK.bin"))),
              QByteArray("bin/bankK.bin of Plant 1"));
    // The copy is not opened: the open configuration stays what it was.
    EXPECT_FALSE(State.Project_Open());

    // One never built has no images to take.
    QFile::remove(Path(QStringLiteral("Plant 1/bin/bank.bin")));
    QFile::remove(Path(QStringLiteral("Plant 1/bin/bankK.bin")));
    // With both images removed, the copy's bin folder holds no files.
    ASSERT_TRUE(vo::Copy_Configuration(State, QStringLiteral("Plant 1"), QStringLiteral("Plant 3")));
    EXPECT_TRUE(QDir(Path(QStringLiteral("Plant 3/bin"))).isEmpty());
}

TEST_F(Configuration_Manage, New_Names_Are_Refused_As_The_New_Configuration_Dialog_Refuses_Them) {
    // Made beforehand, so the second case meets a folder that already exists.
    QDir().mkdir(Path(QStringLiteral("Plant 2")));
    const QStringList Before = Projects();
    const struct {
        QString New_Name;
        QString Error;
    } Cases[] = {
        {QString(), QStringLiteral("Error! Name Project is not valid")},
        {QStringLiteral("Plant 2"),
         QStringLiteral("Error! Name project is not valid because directory already exists")},
        {QStringLiteral("../Outside"), QStringLiteral("Error! Name project is not valid")},
        {QStringLiteral(".trash"), QStringLiteral("Error! Name project is not valid")},
    };
    // Each name is refused alike by Copy and Rename with the dialog's text, and the tree stays
    // unchanged: an empty name, an existing folder, a path leading out of PROJECTS, and the
    // trash's own name.
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.New_Name.toStdString());
        const vo::Status Copied = vo::Copy_Configuration(State, QStringLiteral("Plant 1"), Case.New_Name);
        EXPECT_EQ(Copied.Error(), Case.Error);
        const vo::Status Renamed = vo::Rename_Configuration(State, QStringLiteral("Plant 1"), Case.New_Name);
        EXPECT_EQ(Renamed.Error(), Case.Error);
        EXPECT_EQ(Projects(), Before);
    }
    // Name_Refusal_Reason gives its own wording for the reserved trash name.
    EXPECT_EQ(vo::Name_Refusal_Reason(State, QStringLiteral(".trash")),
              QStringLiteral("the name is kept for the folder of deleted configurations"));
    // Nor is a missing one, or one that is a link, a configuration to act on.
#ifndef _WIN32
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("Plant 1")), Path(QStringLiteral("Linked"))));
#endif
    // Linked is a link to Plant 1 only where links are made; on Windows it is simply missing. Each
    // name is reported as no configuration by Copy and by Delete alike.
    for (const QString& Name : {QStringLiteral("Missing"), QStringLiteral("Linked"), QStringLiteral("..")}) {
        EXPECT_EQ(vo::Copy_Configuration(State, Name, QStringLiteral("New")).Error(),
                  QStringLiteral("there is no configuration \"%1\"").arg(Name));
        EXPECT_EQ(vo::Delete_Configuration(State, Name).Error(),
                  QStringLiteral("there is no configuration \"%1\"").arg(Name));
    }
}

TEST_F(Configuration_Manage, A_Rename_Takes_The_History_Along_And_The_Open_Configuration_Follows) {
    vo::Open_Configuration(State, QStringLiteral("Plant 1"));
    // The configuration is open when it is renamed, so the state must follow the new name.
    ASSERT_TRUE(vo::Rename_Configuration(State, QStringLiteral("Plant 1"), QStringLiteral("Line A")));
    QStringList Renamed = Plant_1_Files;
    for (QString& Entry : Renamed)
        Entry.replace(QStringLiteral("Plant 1"), QStringLiteral("Line A"));
    std::sort(Renamed.begin(), Renamed.end());
    // Every file, History included, moved under the new name.
    EXPECT_EQ(Projects(), Renamed);
    EXPECT_EQ(vo::Open_Configuration_Name(State), QStringLiteral("Line A"));
    // The parameter file path now ends in Line A, joined with the native separator.
    EXPECT_TRUE(State.ParGen_File.endsWith(QStringLiteral("Line A") + QDir::separator() +
                                           QStringLiteral("ParGen.xml")));
}

TEST_F(Configuration_Manage, Nothing_Moves_While_Another_Writer_Holds_The_Configuration) {
    // Another writer's lock on Plant 1, taken before any action is tried.
    vo::Writer_Lock Update(vo::Lock_Of::Configuration, Path(QStringLiteral("Plant 1")));
    ASSERT_TRUE(Update.Acquire());
    // Listed after Acquire, so the lock file is already part of the listing.
    const QStringList Before = Projects();
    for (const vo::Status& Refused :
         {vo::Rename_Configuration(State, QStringLiteral("Plant 1"), QStringLiteral("B")),
          vo::Delete_Configuration(State, QStringLiteral("Plant 1"))}) {
        EXPECT_EQ(Refused.Kind(), vo::Failure_Kind::Busy);
        EXPECT_TRUE(Refused.Error().startsWith(
            QStringLiteral("Error! The configuration is in use by another program: ")))
            << Refused.Error().toStdString();
    }
    // The holder's lock file aside, nothing changed, and the trash waits to be made.
    EXPECT_EQ(Projects(), QStringList(Before));
    Update.Release();
    // Once the lock is released, the same rename goes through.
    EXPECT_TRUE(vo::Rename_Configuration(State, QStringLiteral("Plant 1"), QStringLiteral("B")));
}

TEST_F(Configuration_Manage, Deleted_Configurations_Wait_In_The_Trash_Until_It_Is_Emptied) {
    // Plant 1 is open, so deleting it must also close it.
    vo::Open_Configuration(State, QStringLiteral("Plant 1"));
    ASSERT_TRUE(vo::Copy_Configuration(State, QStringLiteral("Plant 1"), QStringLiteral("Spare")));
    ASSERT_TRUE(vo::Delete_Configuration(State, QStringLiteral("Plant 1")));
    EXPECT_FALSE(State.Project_Open());
    // A second one of the same name keeps the first.
    ASSERT_TRUE(vo::Copy_Configuration(State, QStringLiteral("Spare"), QStringLiteral("Plant 1")));
    // The second Plant 1 is deleted while the first still lies in the trash, so it takes a name
    // beginning "Plant 1 2".
    ASSERT_TRUE(vo::Delete_Configuration(State, QStringLiteral("Plant 1")));
    const QStringList Trash =
        QDir(Path(QStringLiteral(".trash"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(Trash.size(), 2);
    // entryList sorts by name, so the plain name comes first.
    EXPECT_EQ(Trash.first(), QStringLiteral("Plant 1"));
    EXPECT_TRUE(Trash.last().startsWith(QStringLiteral("Plant 1 2"))) << Trash.last().toStdString();
    // The trash keeps the whole folder, history included.
    EXPECT_EQ(Read_All(Path(QStringLiteral(".trash/Plant 1/History/history.jsonl"))),
              QByteArray("History/history.jsonl of Plant 1"));
    // The trash is no configuration of the lists, on any system.
    EXPECT_EQ(vo::Load_Existing_Configuration(State.Projects_Dir), QStringList{QStringLiteral("Spare")});

    // Emptied, a link in it goes, never what it leads to.
    const QString Outside = Root.filePath(QStringLiteral("outside"));
    Write_All(Outside, "kept");
#ifndef _WIN32
    // One link leads to a file outside and one to the temporary root itself; emptying must remove
    // the links without following them.
    ASSERT_TRUE(QFile::link(Outside, Path(QStringLiteral(".trash/Plant 1/link"))));
    ASSERT_TRUE(QFile::link(Root.path(), Path(QStringLiteral(".trash/root"))));
#endif
    ASSERT_TRUE(vo::Empty_Trash(State));
    // The trash folder is gone altogether, and only Spare remains.
    EXPECT_EQ(Projects(), (QStringList{QStringLiteral("Spare"), QStringLiteral("Spare/ParGen.xml"),
                                       QStringLiteral("Spare/bin"), QStringLiteral("Spare/bin/bank.bin"),
                                       QStringLiteral("Spare/bin/bankK.bin")}));
    EXPECT_EQ(Read_All(Outside), QByteArray("kept"));
    // Emptying succeeds even with no trash folder left.
    EXPECT_TRUE(vo::Empty_Trash(State));
}

#ifndef _WIN32
// .trash is a link to another folder, so Delete cannot move Plant 1 into it and Empty_Trash
// refuses to clear it; both the folder behind the link and Plant 1 stay.
TEST_F(Configuration_Manage, A_Trash_That_Is_A_Link_Is_Neither_Filled_Nor_Emptied) {
    const QString Elsewhere = Root.filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(Elsewhere + QStringLiteral("/precious"));
    ASSERT_TRUE(QFile::link(Elsewhere, Path(QStringLiteral(".trash"))));
    EXPECT_FALSE(vo::Delete_Configuration(State, QStringLiteral("Plant 1")));
    EXPECT_FALSE(vo::Empty_Trash(State));
    EXPECT_TRUE(QFileInfo(Elsewhere + QStringLiteral("/precious")).isDir());
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("Plant 1/ParGen.xml"))).isFile());
}

TEST_F(Configuration_Manage, A_File_Linked_From_Outside_Is_Not_Copied) {
    const QString Outside = Root.filePath(QStringLiteral("outside.xml"));
    Write_All(Outside, "someone else's parameters");
    QFile::remove(Path(QStringLiteral("Plant 1/ParGen.xml")));
    ASSERT_TRUE(QFile::link(Outside, Path(QStringLiteral("Plant 1/ParGen.xml"))));
    // ParGen.xml is a link to a file outside Plant 1, so the copy fails and leaves no Plant 2
    // behind.
    const vo::Status Copied =
        vo::Copy_Configuration(State, QStringLiteral("Plant 1"), QStringLiteral("Plant 2"));
    ASSERT_FALSE(Copied);
    EXPECT_TRUE(Copied.Error().contains(QStringLiteral("outside the configuration folder")))
        << Copied.Error().toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("Plant 2"))));
}
#endif
