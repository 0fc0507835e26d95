/*
 * Tests fleet update, which runs an external updater once per plan row, in row order. The fixture
 * copies the program and installs firmware. It then applies a three-row plan with an Ethernet IP
 * for each row, so every configuration exists before a test starts. Tests put a shell script in
 * place of the Ethernet updater; it appends the bankK.bin path named in its XML job file to a
 * record, and Updated turns that record back into folder names. The tests cover stopping at the
 * first failing code, --keep-going with --json, the checks that keep the updater from starting,
 * and interrupt signals during update and during apply.
 */
#include "Child_Checks.h"
#include "Cli_Run.h"
#include "Qt_Print.h"
#include "util/Writer_Lock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <csignal>

namespace {

using vo_test::Read_All;
using vo_test::Run_Result;
using vo_test::Write_All;

// Three converters with an Ethernet port, updated one after the other through fake updaters that
// append the configuration folder they were given to a record.
class Cli_Fleet_Update : public vo_test::Copied_Cli {
protected:
    void SetUp() override {
        Copied_Cli::SetUp();
        Install_Firmware();
        Write_All(Plan,
                  "name,Ethernet_IP4,ip\nLine 1,21,127.0.0.1\nLine 2,22,127.0.0.1\nLine 3,23,127.0.0.1\n");
        // The apply must succeed, or no test has configurations to update.
        ASSERT_EQ(Run({QStringLiteral("fleet"), QStringLiteral("apply"), Plan}).Exit_Code, 0);
    }

    // The Ethernet updater: records the configuration its job file names, then ends with the
    // code the record's line count picks from Codes.
    void Install_Updater(const QByteArray& Codes) const {
        // The script greps the configuration path from the job file next to itself and appends it
        // to the record. set -- makes Codes its positional arguments, and the shift by the
        // record's line count minus one picks the code for this launch. With "0 4 0", the second
        // launch sees two lines, shifts one and exits with 4. The echo shows that the updater's
        // output is passed through.
        ASSERT_TRUE(vo_test::Write_Script(
            Root.filePath(QStringLiteral("Ethernet_Update")),
            "grep -o 'PROJECTS/[^<]*/bin/bankK.bin' \"$(dirname \"$0\")/Ethernet_Update.xml\" >> '" +
                Record.toUtf8() + "'\nset -- " + Codes + "\nshift $(($(wc -l < '" + Record.toUtf8() +
                "') - 1))\necho \"updater says hello\"\nexit $1\n"));
    }

    // The configurations the updater was started for, by folder name.
    QStringList Updated() const {
        QStringList Names;
        for (const QString& Line : QString::fromUtf8(Read_All(Record)).split(u'\n', Qt::SkipEmptyParts))
            Names.append(Line.section(u'/', 1, -3));
        return Names;
    }

    QString Plan = Root.filePath(QStringLiteral("plan.csv"));
    // Records must be declared before Record, because Record's initializer calls Records.filePath,
    // and members are constructed in declaration order.
    QTemporaryDir Records;
    QString Record = Records.filePath(QStringLiteral("record"));
};

} // namespace

TEST_F(Cli_Fleet_Update, Updates_One_After_The_Other_And_Stops_At_The_First_Failure) {
    // The second launch exits with 4, so the third configuration is never handed to the updater
    // and shows as not done.
    Install_Updater("0 4 0");
    const Run_Result Stopped = Run({QStringLiteral("fleet"), QStringLiteral("update"), Plan});
    EXPECT_EQ(Stopped.Exit_Code, 1);
    EXPECT_EQ(Updated(), (QStringList{QStringLiteral("Line 1"), QStringLiteral("Line 2")}));
    EXPECT_TRUE(Stopped.Out.contains(QStringLiteral("\nrow\tconfiguration\tport or ip\tresult\n"
                                                    "2\tLine 1\t127.0.0.1\tsucceeded\n"
                                                    "3\tLine 2\t127.0.0.1\tfailed\n"
                                                    "4\tLine 3\t127.0.0.1\tnot done\n")))
        << Stopped.Out.toStdString();
    EXPECT_TRUE(Stopped.Out.contains(
        QStringLiteral("row 2, \"Line 1\": update by ip 127.0.0.1\nupdater says hello\n")));
    // The error names the updater by its canonical path, so the expected text resolves it the same
    // way.
    EXPECT_TRUE(Stopped.Err_Lines.contains(
        QStringLiteral("vo40913-cli: the updater \"%1\" ended with code 4")
            .arg(QFileInfo(Root.filePath(QStringLiteral("Ethernet_Update"))).canonicalFilePath())))
        << Stopped.Err_Lines.join(u'\n').toStdString();

    // --keep-going goes on; --json gives the summary alone on standard output.
    QFile::remove(Record);
    const Run_Result Kept_Going =
        Run({QStringLiteral("fleet"), QStringLiteral("update"), QStringLiteral("--keep-going"),
             QStringLiteral("--json"), QStringLiteral("--option"), QStringLiteral("2"), Plan});
    EXPECT_EQ(Kept_Going.Exit_Code, 1);
    EXPECT_EQ(Updated(),
              (QStringList{QStringLiteral("Line 1"), QStringLiteral("Line 2"), QStringLiteral("Line 3")}));
    // The whole of standard output must parse as one JSON object, which holds only if --json
    // prints nothing else there.
    const QJsonObject Summary = QJsonDocument::fromJson(Kept_Going.Out.toUtf8()).object();
    EXPECT_EQ(Summary.value(QStringLiteral("all_succeeded")), QJsonValue(false));
    QStringList Results;
    for (const QJsonValue& Row : Summary.value(QStringLiteral("rows")).toArray())
        Results.append(Row.toObject().value(QStringLiteral("result")).toString());
    EXPECT_EQ(Results, (QStringList{QStringLiteral("succeeded"), QStringLiteral("failed"),
                                    QStringLiteral("succeeded")}));
}

TEST_F(Cli_Fleet_Update, Each_Launch_Passes_The_Checks_Of_The_Update_Dialog_First) {
    Install_Updater("0 0 0");
    // A row without a target, and one whose parameters the converter could not use, start nothing.
    Write_All(Plan, "name,ip,port\nLine 1,,\nLine 2,127.0.0.1,\nLine 3,127.0.0.1,/dev/ttyUSB0\n");
    QByteArray Stored = Read_All(Projects_Dir() + QStringLiteral("/Line 2/ParGen.xml"));
    Write_All(Projects_Dir() + QStringLiteral("/Line 2/ParGen.xml"),
              Stored.replace("<BAUD_RTU>7<", "<BAUD_RTU>0<"));
    Write_All(Projects_Dir() + QStringLiteral("/Line 2/ParGen.xml"),
              Read_All(Projects_Dir() + QStringLiteral("/Line 2/ParGen.xml"))
                  .replace("<TO_ASCII>1000<", "<TO_ASCII>0<"));
    const Run_Result Ran =
        Run({QStringLiteral("fleet"), QStringLiteral("update"), QStringLiteral("--keep-going"), Plan});
    EXPECT_EQ(Ran.Exit_Code, 1);
    // No row reached the updater, yet each one is reported as failed, and --keep-going still ends
    // with 1.
    EXPECT_EQ(Updated(), QStringList());
    EXPECT_TRUE(Ran.Err_Lines.contains(
        QStringLiteral("vo40913-cli: row 2, \"Line 1\": the plan gives neither a port nor an ip for it")));
    EXPECT_TRUE(Ran.Err_Lines.contains(
        QStringLiteral("vo40913-cli: row 4, \"Line 3\": the plan gives both a port and an ip for it")));
    EXPECT_TRUE(Ran.Out.contains(QStringLiteral("2\tLine 1\t\tfailed\n3\tLine 2\t127.0.0.1\tfailed\n"
                                                "4\tLine 3\t/dev/ttyUSB0\tfailed\n")))
        << Ran.Out.toStdString();
}

TEST_F(Cli_Fleet_Update, A_Stop_Request_Stops_The_Plan_And_An_Updater_That_Went_On_To_Its_End_Is_Said) {
    // The updater takes the request, finishes its write and ends with 0 once released.
    const QString Started = Records.filePath(QStringLiteral("started"));
    const QString Release = Records.filePath(QStringLiteral("release"));
    // The script records each SIGINT it gets, marks that it has started, and then waits for the
    // release file before exiting with 0.
    ASSERT_TRUE(vo_test::Write_Script(Root.filePath(QStringLiteral("Ethernet_Update")),
                                      "trap 'echo INT >> \"" + Record.toUtf8() + "\"' INT\ntouch '" +
                                          Started.toUtf8() + "'\nwhile [ ! -e '" + Release.toUtf8() +
                                          "' ]; do sleep 0.05; done\nexit 0\n"));
    QProcess Fleet;
    Fleet.start(Program, {QStringLiteral("fleet"), QStringLiteral("update"), Plan});
    ASSERT_TRUE(Fleet.waitForStarted());
    // Polls up to 600 times 50 ms, about 30 seconds, for the updater to start.
    for (int Wait = 0; Wait < 600 && !QFileInfo::exists(Started); ++Wait)
        QThread::msleep(50);
    ASSERT_TRUE(QFileInfo::exists(Started));
    // The signal goes only to the fleet process, so an INT line in the record shows the program
    // passed the interrupt on to the running updater.
    ASSERT_EQ(kill(static_cast<pid_t>(Fleet.processId()), SIGINT), 0);
    for (int Wait = 0; Wait < 600 && Read_All(Record).isEmpty(); ++Wait)
        QThread::msleep(50);
    // Once released, the updater ends with 0. The row is still reported as interrupted with that
    // code, and the remaining rows are not done.
    Write_All(Release, "");
    ASSERT_TRUE(Fleet.waitForFinished(60000));
    EXPECT_EQ(Fleet.exitCode(), 1);
    EXPECT_EQ(Read_All(Record), QByteArray("INT\n"));
    const QString Out = QString::fromUtf8(Fleet.readAllStandardOutput());
    EXPECT_TRUE(
        Out.contains(QStringLiteral("2\tLine 1\t127.0.0.1\tinterrupted, yet the updater ended with code 0\n"
                                    "3\tLine 2\t127.0.0.1\tnot done\n"
                                    "4\tLine 3\t127.0.0.1\tnot done\n")))
        << Out.toStdString();
    EXPECT_TRUE(QString::fromUtf8(Fleet.readAllStandardError())
                    .contains(QStringLiteral("vo40913-cli: stopped at row 2 as asked\n")));
}

TEST_F(Cli_Fleet_Update, A_Stop_Request_During_Apply_Is_Taken_Between_Two_Rows) {
    // Line 2 is held, so the plan waits there while the request comes.
    const QString Line = Root.filePath(QStringLiteral("PROJECTS/Line %1/ParGen.xml"));
    const QByteArray Line_3_Before = Read_All(Line.arg(3));
    vo::Writer_Lock Held(vo::Lock_Of::Configuration, Root.filePath(QStringLiteral("PROJECTS/Line 2")));
    ASSERT_TRUE(Held.Acquire());
    Write_All(Plan, "name,BAUD_RTU\nLine 1,9600\nLine 2,9600\nLine 3,9600\n");
    // Read after the plan is written; 9600 differs from the stored baud, so the file changes once
    // row 2 is applied.
    const QByteArray Line_1_Before = Read_All(Line.arg(1));
    QProcess Apply;
    Apply.start(Program,
                {QStringLiteral("fleet"), QStringLiteral("apply"), QStringLiteral("--keep-going"), Plan});
    ASSERT_TRUE(Apply.waitForStarted());
    for (int Wait = 0; Wait < 600 && Read_All(Line.arg(1)) == Line_1_Before; ++Wait)
        QThread::msleep(20);
    ASSERT_EQ(kill(static_cast<pid_t>(Apply.processId()), SIGINT), 0);
    ASSERT_TRUE(Apply.waitForFinished(60000));
    // A normal exit with code 1 shows the interrupt was handled rather than killing the process.
    EXPECT_EQ(Apply.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Apply.exitCode(), 1);
    const QString Out = QString::fromUtf8(Apply.readAllStandardOutput());
    EXPECT_TRUE(Out.startsWith(QStringLiteral("row 2, \"Line 1\": changed\n"))) << Out.toStdString();
    EXPECT_TRUE(Out.contains(QStringLiteral("row 3, \"Line 2\": failed: ")));
    EXPECT_TRUE(Out.contains(QStringLiteral("row 4, \"Line 3\": not done\n")));
    EXPECT_TRUE(
        QString::fromUtf8(Apply.readAllStandardError())
            .contains(QStringLiteral("vo40913-cli: stopped as asked: the rows said created or changed above "
                                     "stand written, the others were not done\n")));
    EXPECT_EQ(Read_All(Line.arg(3)), Line_3_Before);
}
