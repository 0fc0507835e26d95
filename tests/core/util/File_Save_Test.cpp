/*
 * Checks Save_File_Atomic, which writes the new bytes to a temporary file beside the target and
 * renames that file over the target. It also checks Save_Configuration_File, which takes the
 * configuration folder as a third argument and refuses any file that a link leads out of it. Each
 * test works in its own temporary folder and afterwards checks the file's bytes and the folder's
 * listing. A save must replace the whole file and leave no temporary file behind; on failure it
 * must keep the old file and name the path in its error. The tests excluded on Windows use POSIX
 * calls for pipes, links, file size limits and ownership.
 */
#include "File_Bytes.h"
#include "Private_Mounts.h"
#include "Qt_Print.h"
#include "util/File_Save.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using vo_test::Read_All;

TEST(Save_File_Atomic, Replaces_The_Whole_File) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("a.bin"));
    // The second, shorter save must leave no tail of the first 100 bytes, so the file is replaced
    // rather than overwritten in place.
    ASSERT_TRUE(vo::Save_File_Atomic(Path, QByteArray(100, 'x')));
    ASSERT_TRUE(vo::Save_File_Atomic(Path, QByteArray("short")));
    EXPECT_EQ(Read_All(Path), QByteArray("short"));
    // Only the target remains, so no temporary file is left after a successful save.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.bin")});
}

// What a save killed before its rename left is cleared by the next save of the same file, once no
// live save can still be writing it; anything else beside it stays.
TEST(Save_File_Atomic, The_Next_Save_Removes_Old_Temporary_Files_Of_Its_File) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("ParGen.xml"));
    // The old names are the file name, a dot and six ASCII letters or digits, and they are two
    // minutes old. Each kept name breaks one of these rules: it is too young, ends in .bak,
    // belongs to another file, holds a '-', holds a non-ASCII letter, or has seven characters.
    const QStringList Old = {QStringLiteral("ParGen.xml.Ab12Cd"), QStringLiteral("ParGen.xml.zzzzzz")};
    const QStringList Kept = {QStringLiteral("ParGen.xml.young1"),      QStringLiteral("ParGen.xml.bak"),
                              QStringLiteral("Other.xml.Ab12Cd"),       QStringLiteral("ParGen.xml.Ab12C-"),
                              QStringLiteral("ParGen.xml.\u00c4b12Cd"), QStringLiteral("ParGen.xml.Ab12Cde")};
    for (const QString& Name : Old + Kept) {
        vo_test::Write_All(Dir.filePath(Name), "left");
        // young1 keeps its fresh time, so it may still belong to a save in progress and must stay.
        if (Name != u"ParGen.xml.young1") {
            QFile File(Dir.filePath(Name));
            // setFileTime needs an open file; ReadWrite opens the file without truncating its four
            // bytes.
            ASSERT_TRUE(File.open(QIODevice::ReadWrite));
            ASSERT_TRUE(File.setFileTime(QDateTime::currentDateTime().addSecs(-120),
                                         QFileDevice::FileModificationTime));
        }
    }
    ASSERT_TRUE(vo::Save_File_Atomic(Path, QByteArray("new")));
    QStringList Expected = Kept;
    Expected.append(QStringLiteral("ParGen.xml"));
    // entryList sorts by name, so the expected names are sorted as well.
    Expected.sort();
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files, QDir::Name), Expected);
}

TEST(Save_File_Atomic, Reports_A_Missing_Folder_By_File_Name) {
    QTemporaryDir Dir;
    const QString Missing = Dir.filePath(QStringLiteral("no/such/a.bin"));
    const vo::Status Saved = vo::Save_File_Atomic(Missing, QByteArray("x"));
    EXPECT_FALSE(Saved);
    // The error names the full path with native separators.
    EXPECT_TRUE(Saved.Error().contains(QDir::toNativeSeparators(Missing))) << Saved.Error().toStdString();
}

#ifndef _WIN32
// The rename would put a file in place of what stands there: a pipe a program reads, a device
// node, a folder. None is replaced, and a link to a device is not followed into it either.
TEST(Save_File_Atomic, Never_Replaces_What_Is_Not_A_Regular_File) {
    QTemporaryDir Dir;
    const QString Pipe = Dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(mkfifo(QFile::encodeName(Pipe).constData(), 0600), 0);
    const QString Folder = Dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(Folder));
    const QString Device_Link = Dir.filePath(QStringLiteral("null"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), Device_Link));
    // A FIFO, a folder and a link to /dev/null: none of them is a regular file.
    for (const QString& Path : {Pipe, Folder, Device_Link}) {
        SCOPED_TRACE(Path.toStdString());
        const vo::Status Saved = vo::Save_File_Atomic(Path, QByteArray("x"));
        EXPECT_FALSE(Saved);
        EXPECT_TRUE(Saved.Error().startsWith(QStringLiteral("Cannot write \"%1\": it is").arg(Path)))
            << Saved.Error().toStdString();
        // Nothing became a regular file at the path, so no rename went over it.
        EXPECT_FALSE(QFileInfo(Path).isFile());
    }
    // The device itself and the link to it are both untouched.
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/null")).exists() &&
                !QFileInfo(QStringLiteral("/dev/null")).isFile());
    EXPECT_TRUE(QFileInfo(Device_Link).isSymLink());
}
#endif

TEST(Save_File_Atomic, Read_Only_Folder_Keeps_The_Old_File) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("keep.xml"));
    ASSERT_TRUE(vo::Save_File_Atomic(Path, QByteArray("old")));
    // With_Read_Only runs the save with the folder made read-only. When it cannot do that, it
    // returns a non-empty reason, which skips the test.
    const std::string Skip = vo_test::With_Read_Only(Dir.path(), [&] {
        const vo::Status Saved = vo::Save_File_Atomic(Path, QByteArray("new"));
        EXPECT_FALSE(Saved);
        EXPECT_TRUE(Saved.Error().contains(QDir::toNativeSeparators(Path))) << Saved.Error().toStdString();
    });
    if (!Skip.empty())
        GTEST_SKIP() << Skip;
    // The old bytes are kept and no temporary file is left after the refused save.
    EXPECT_EQ(Read_All(Path), QByteArray("old"));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.xml")});
}

#ifndef _WIN32
// The write fails part way, as on a full disk, while the old file stays: here through a limit on
// the size of the files this process may write, which needs no privilege (Linux only: Windows has
// no such limit).
TEST(Save_File_Atomic, A_Write_That_Fails_Part_Way_Keeps_The_Old_File) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("keep.xml"));
    ASSERT_TRUE(vo::Save_File_Atomic(Path, QByteArray("old")));
    // The current limit is kept so that it can be put back right after the save.
    rlimit Before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Before), 0);
    // Going past the file size limit raises SIGXFSZ, which by default ends the process; with the
    // signal ignored, the write fails with an error instead.
    const auto Old_Handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Small = Before;
    // The three bytes of "old" were written before this, and the 1000-byte save passes the
    // 100-byte limit part way through.
    Small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
    const vo::Status Saved = vo::Save_File_Atomic(Path, QByteArray(1000, 'n'));
    // The limit and the handler are restored before any check, so failure output and later tests
    // run without them.
    setrlimit(RLIMIT_FSIZE, &Before);
    std::signal(SIGXFSZ, Old_Handler);
    EXPECT_FALSE(Saved);
    EXPECT_TRUE(Saved.Error().contains(QDir::toNativeSeparators(Path))) << Saved.Error().toStdString();
    EXPECT_EQ(Read_All(Path), QByteArray("old"));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.xml")});
}

TEST(Save_File_Atomic, Keeps_Owner_Group_And_Mode_Of_The_Replaced_File) {
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("ParGen.xml"));
    vo_test::Write_All(Path, "old");
    const QByteArray Native = QFile::encodeName(Path);
    // nobody:nogroup on Debian.
    ASSERT_EQ(chown(Native.constData(), 65534, 65534), 0);
    ASSERT_EQ(chmod(Native.constData(), 0640), 0);
    ASSERT_TRUE(vo::Save_File_Atomic(Path, QByteArray("new")));
    struct stat Info {};
    ASSERT_EQ(stat(Native.constData(), &Info), 0);
    EXPECT_EQ(Info.st_uid, 65534u);
    EXPECT_EQ(Info.st_gid, 65534u);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
    // type bits of st_mode.
    EXPECT_EQ(Info.st_mode & 07777, 0640u);
    EXPECT_EQ(Read_All(Path), QByteArray("new"));
}

// A link that stays inside the configuration is written through, while any link that leads out,
// whether absolute, relative, dangling or a linked bin folder, is refused.
TEST(Save_Configuration_File, Never_Writes_Through_A_Link_Leading_Out_Of_The_Configuration) {
    QTemporaryDir Dir;
    const QString Config = Dir.filePath(QStringLiteral("PROJECTS/X"));
    const QString Outside = Dir.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(Config + QStringLiteral("/bin")));
    ASSERT_TRUE(QDir().mkpath(Outside));
    vo_test::Write_All(Outside + QStringLiteral("/victim"), "victim");
    vo_test::Write_All(Config + QStringLiteral("/real.xml"), "real");
    const struct {
        const char* Name;
        QString Link_Target; // empty: the file is no link
        QString File;        // written, relative to the configuration
        bool Written;
    } Cases[] = {
        {"plain file", QString(), QStringLiteral("ParGen.xml"), true},
        {"link inside", QStringLiteral("real.xml"), QStringLiteral("inside.xml"), true},
        {"link outside", Outside + QStringLiteral("/victim"), QStringLiteral("bin/bankK.bin"), false},
        {"relative link outside", QStringLiteral("../../../outside/victim"), QStringLiteral("bin/bank.bin"),
         false},
        {"dangling link outside", Outside + QStringLiteral("/new"), QStringLiteral("ParGen.xml"), false},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const QString File = Config + u'/' + Case.File;
        // ParGen.xml is used twice: removing the plain file of the first case lets the
        // dangling-link case put a link there.
        QFile::remove(File);
        if (!Case.Link_Target.isEmpty()) {
            // The relative link is read from Config/bin: three steps up reach Dir, so it leads to
            // Dir/outside/victim.
            ASSERT_TRUE(QFile::link(Case.Link_Target, File));
        }
        const vo::Status Saved = vo::Save_Configuration_File(File, "saved", Config);
        EXPECT_EQ(bool(Saved), Case.Written) << Saved.Error().toStdString();
        if (!Case.Written) {
            EXPECT_TRUE(Saved.Error().contains(QStringLiteral("outside the configuration folder")))
                << Saved.Error().toStdString();
        }
    }
    // The inside link wrote through to real.xml, while no outside link changed or created a file.
    EXPECT_EQ(Read_All(Outside + QStringLiteral("/victim")), QByteArray("victim"));
    EXPECT_FALSE(QFile::exists(Outside + QStringLiteral("/new")));
    EXPECT_EQ(Read_All(Config + QStringLiteral("/real.xml")), QByteArray("saved"));

    // A bin folder that is itself a link out of the configuration.
    ASSERT_TRUE(QDir(Config + QStringLiteral("/bin")).removeRecursively());
    // Now bin itself leads to Outside, so bin/bank.bin would land at Outside/bank.bin; the save is
    // refused and that file is never made.
    ASSERT_TRUE(QFile::link(Outside, Config + QStringLiteral("/bin")));
    EXPECT_FALSE(vo::Save_Configuration_File(Config + QStringLiteral("/bin/bank.bin"), "saved", Config));
    EXPECT_FALSE(QFile::exists(Outside + QStringLiteral("/bank.bin")));
}
#endif
