/*
 * These tests run the built CLI's ports command against a Fake_Port_Tree passed with --root, so
 * the ports it lists come from that tree and not from the machine. They check four things: the
 * aligned table, the JSON form, the --watch stream as adapters come and go, and the error for
 * --root given without a folder. The Two_Adapters fixture builds two USB adapters before each test
 * and holds the second one open. Expected paths are built from Tree.Root() and Tree.Dev() so they
 * match whatever temporary folder the tree uses.
 */
#include "Cli_Run.h"
#include "Fake_Port_Tree.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <unistd.h>

using vo_test::Fake_Port_Tree;
using vo_test::Run_Cli;
using vo_test::Run_Result;

namespace {

// Two adapters as a technician plugs them: one with a serial number and its stable name, one
// without either, held by a program.
struct Two_Adapters : testing::Test {
    void SetUp() override {
        Tree.Add_Usb(QStringLiteral("ttyUSB0"),
                     Fake_Port_Tree::Adapter("FTDI", "FT232R USB UART", "A50285BI"),
                     QStringLiteral("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"));
        // The second adapter is given as raw attributes ending in newlines, as sysfs files read,
        // with no serial number and an empty stable name, so its row lacks the last column.
        Tree.Add_Usb(QStringLiteral("ttyUSB1"),
                     {{QStringLiteral("manufacturer"), "Prolific Technology Inc.\n"},
                      {QStringLiteral("product"), "USB-Serial Controller\n"},
                      {QStringLiteral("idVendor"), "067b\n"},
                      {QStringLiteral("idProduct"), "2303\n"}},
                     {});
        // Hold is done by this test process, so the CLI must report the holder as this process;
        // ASSERT stops the test here if the hold fails.
        ASSERT_TRUE(Tree.Line(QStringLiteral("ttyUSB1")).Hold(true));
    }

    QString Stable() const {
        return Tree.Root() + QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    }
    // Builds the state text for a port held by this process: the kernel's name for it from
    // /proc/self/comm, with its newline trimmed, and the current pid.
    QString Held_By() const {
        QFile Comm(QStringLiteral("/proc/self/comm"));
        Comm.open(QIODevice::ReadOnly);
        return QStringLiteral("busy: held by %1 (process %2)")
            .arg(QString::fromUtf8(Comm.readAll().trimmed()))
            .arg(getpid());
    }

    Fake_Port_Tree Tree;
};

} // namespace

TEST_F(Two_Adapters, Columns_Of_Port_State_Details_And_Stable_Name) {
    const Run_Result Result = Run_Cli({QStringLiteral("ports"), QStringLiteral("--root"), Tree.Root()});
    ASSERT_EQ(Result.Exit_Code, 0) << Result.Err_Lines.join(u'\n').toStdString();
    std::cout << Result.Out.toStdString();
    const QStringList Lines = Result.Out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(Lines.size(), 3);
    // Columns are parted by two or more blanks, so a single blank inside a field such as "FTDI
    // FT232R USB UART" keeps that field whole.
    const QRegularExpression Gap(QStringLiteral(" {2,}"));
    EXPECT_EQ(Lines[0].split(Gap), (QStringList{QStringLiteral("PORT"), QStringLiteral("STATE"),
                                                QStringLiteral("DETAILS"), QStringLiteral("STABLE NAME")}));
    EXPECT_EQ(Lines[1].split(Gap),
              (QStringList{Tree.Dev(QStringLiteral("ttyUSB0")), QStringLiteral("free"),
                           QStringLiteral("FTDI FT232R USB UART, serial number A50285BI"), Stable()}));
    // Only three fields, since this adapter has no stable name and its row ends after the details.
    EXPECT_EQ(Lines[2].split(Gap),
              (QStringList{Tree.Dev(QStringLiteral("ttyUSB1")), Held_By(),
                           QStringLiteral("Prolific Technology Inc. USB-Serial Controller")}));
    // Each column starts at the same place on every line.
    for (const QString& Heading : {QStringLiteral("STATE"), QStringLiteral("DETAILS")}) {
        // For each heading's start, every data row must have a blank just before it, and the first
        // row a non-blank at it. For example, with STATE at index 20, index 19 is a space in every
        // row.
        const qsizetype At = Lines[0].indexOf(Heading);
        for (const QString& Line : Lines.mid(1))
            EXPECT_EQ(Line.at(At - 1), u' ') << Line.toStdString();
        EXPECT_NE(Lines[1].at(At), u' ');
    }
}

TEST_F(Two_Adapters, Json_Gives_The_Same_Fields) {
    const Run_Result Result =
        Run_Cli({QStringLiteral("ports"), QStringLiteral("--json"), QStringLiteral("--root"), Tree.Root()});
    ASSERT_EQ(Result.Exit_Code, 0);
    const QJsonObject Object = QJsonDocument::fromJson(Result.Out.toUtf8()).object();
    // The ports array lists the device paths in tree order, as the plain list of names beside the
    // fuller entries.
    EXPECT_EQ(Object.value(QStringLiteral("ports")).toArray(),
              (QJsonArray{Tree.Dev(QStringLiteral("ttyUSB0")), Tree.Dev(QStringLiteral("ttyUSB1"))}));
    const QJsonArray Entries = Object.value(QStringLiteral("entries")).toArray();
    ASSERT_EQ(Entries.size(), 2);
    EXPECT_EQ(Entries[0].toObject(),
              (QJsonObject{
                  {QStringLiteral("port"), Tree.Dev(QStringLiteral("ttyUSB0"))},
                  {QStringLiteral("state"), QStringLiteral("free")},
                  {QStringLiteral("state_text"), QStringLiteral("free")},
                  {QStringLiteral("holder"), QString()},
                  {QStringLiteral("holder_process"), 0},
                  {QStringLiteral("fix_group"), QString()},
                  {QStringLiteral("details"), QStringLiteral("FTDI FT232R USB UART, serial number A50285BI")},
                  {QStringLiteral("kind"), QStringLiteral("usb")},
                  {QStringLiteral("maker"), QStringLiteral("FTDI")},
                  {QStringLiteral("model"), QStringLiteral("FT232R USB UART")},
                  {QStringLiteral("serial_number"), QStringLiteral("A50285BI")},
                  {QStringLiteral("vendor_id"), QStringLiteral("0403")},
                  {QStringLiteral("product_id"), QStringLiteral("6001")},
                  {QStringLiteral("stable_name"), Stable()}}));
    // Only the fields that differ from the free adapter are checked: busy, named holder, this pid
    // and an empty serial number.
    const QJsonObject Held = Entries[1].toObject();
    EXPECT_EQ(Held.value(QStringLiteral("state")), QStringLiteral("busy"));
    EXPECT_EQ(Held.value(QStringLiteral("state_text")), Held_By());
    EXPECT_EQ(Held.value(QStringLiteral("holder_process")).toInteger(), getpid());
    EXPECT_EQ(Held.value(QStringLiteral("serial_number")), QString());
}

// Starts with a built-in port and no adapter, then plugs one in and pulls it out while the watch
// process runs, reading its output as it comes.
TEST(Cli_Ports_Watch, Follows_An_Adapter_Plugged_In_And_Pulled_Out) {
    Fake_Port_Tree Tree;
    Tree.Add_Built_In(QStringLiteral("ttyUSB0"));
    QProcess Watch;
    Watch.start(vo_test::Built_Cli(),
                {QStringLiteral("ports"), QStringLiteral("--watch"), QStringLiteral("--root"), Tree.Root()});
    QString Seen;
    // Waits for output, never for a fixed time; the deadline only ends a failing test.
    const auto Wait_For = [&](const QString& Text) {
        // Output arrives in pieces, so it is gathered into Seen until the text shows up;
        // waitForReadyRead returns false after 20 seconds or when the process ends, which ends the
        // loop.
        while (!Seen.contains(Text) && Watch.waitForReadyRead(20000))
            Seen += QString::fromUtf8(Watch.readAllStandardOutput());
        return Seen.contains(Text);
    };
    ASSERT_TRUE(Wait_For(QStringLiteral("built-in serial port\n"))) << Seen.toStdString();
    Tree.Add_Usb(QStringLiteral("ttyUSB1"), Fake_Port_Tree::Adapter("FTDI", "FT232R", "A1"),
                 QStringLiteral("usb-A1"));
    // An added port is printed as "+ " and the same double-blank columns as the table; a removed
    // one as "- " and its path alone.
    EXPECT_TRUE(Wait_For(QStringLiteral("+ ") + Tree.Dev(QStringLiteral("ttyUSB1")) +
                         QStringLiteral("  free  FTDI FT232R, serial number A1  ") + Tree.Root() +
                         QStringLiteral("/dev/serial/by-id/usb-A1\n")))
        << Seen.toStdString();
    Tree.Remove(QStringLiteral("ttyUSB1"));
    EXPECT_TRUE(Wait_For(QStringLiteral("- ") + Tree.Dev(QStringLiteral("ttyUSB1")) + u'\n'))
        << Seen.toStdString();
    // The watch does not end on its own, so it is killed. Its stderr must then be empty: no errors
    // arose while it followed the changes.
    Watch.kill();
    Watch.waitForFinished();
    EXPECT_TRUE(Watch.readAllStandardError().isEmpty());
}

TEST(Cli_Ports_Watch, Root_Needs_A_Folder) {
    // --root as the last argument, with no folder after it, is a usage error: exit 2, the message,
    // then the usage line.
    const Run_Result Result = Run_Cli({QStringLiteral("ports"), QStringLiteral("--root")});
    EXPECT_EQ(Result.Exit_Code, 2);
    EXPECT_EQ(Result.Err_Lines,
              (QStringList{QStringLiteral("vo40913-cli: --root needs a value"),
                           QStringLiteral("Usage: vo40913-cli ports [--json] [--watch] [--root DIR]")}));
}
