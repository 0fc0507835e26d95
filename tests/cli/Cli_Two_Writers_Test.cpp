/*
 * Runs two copies of vo40913-cli at once against one copied program folder and checks that
 * concurrent writers either both keep their work or one fails with a single clear error line.
 * SetUp copies the program through Copied_Cli, installs the firmware, adds a fake serial port and
 * makes bin folders for the configurations P1 and P2. Start launches a process without waiting and
 * Finish collects its Run_Result, so each test starts both processes before finishing either,
 * which makes them overlap. Install_Updaters places shell-script updaters in the program folder;
 * they append what they were handed to a log in a separate temporary folder, and the tests read
 * that log to see which jobs reached an updater.
 */
#include "Child_Checks.h"
#include "Cli_Run.h"
#include "Fake_Port_Tree.h"
#include "Qt_Print.h"
#include "image/Par_Gen_Fixture.h"
#include "params/Par_Gen_File.h"
#include "util/Writer_Lock.h"

#include <QFileInfo>
#include <signal.h>

namespace {

using namespace std::chrono_literals;
using vo_test::Read_All;
using vo_test::Run_Result;

// Two copies of vo40913-cli never lose each other's work: the same folder of programs with two
// configurations, and fake updaters that record what they were handed.
class Two_Writers : public vo_test::Copied_Cli {
protected:
    void SetUp() override {
        // The base SetUp must run first: it copies the program into Root, which the firmware and
        // the configurations are placed beside.
        Copied_Cli::SetUp();
        Install_Firmware();
        Ports.Add_Built_In(QStringLiteral("ttyUSB0"));
        for (const QString& Name : {QStringLiteral("P1"), QStringLiteral("P2")})
            ASSERT_TRUE(QDir().mkpath(Config(Name) + QStringLiteral("/bin")));
    }

    vo_test::Fake_Port_Tree Ports;
    // Ports must stay declared above Port, because members are initialised in declaration order
    // and this initialiser reads Ports.
    QString Port = Ports.Dev(QStringLiteral("ttyUSB0"));

    // Exe_Dir is Root's path with symbolic links resolved, and the expected messages below, such
    // as the lock holder's path, are built from it.
    QString Config(const QString& Name) const { return Exe_Dir + QStringLiteral("/PROJECTS/") + Name; }

    // Starts vo40913-cli with Args without waiting for it.
    std::unique_ptr<QProcess> Start(const QStringList& Args) const {
        // EXPECT rather than ASSERT, because an ASSERT macro cannot be used in a function that
        // returns a value.
        auto Process = std::make_unique<QProcess>();
        Process->start(Program, Args);
        EXPECT_TRUE(Process->waitForStarted());
        return Process;
    }

    // Unlike Run_Cli, this decodes the output without Text_Lines, so no line-end check is made. A
    // process still running after 60 s leaves Exit_Code at -1 and the streams empty.
    static Run_Result Finish(QProcess& Process) {
        Run_Result Result;
        if (!Process.waitForFinished(60000))
            return Result;
        Result.Exit_Code = Process.exitStatus() == QProcess::NormalExit ? Process.exitCode() : -1;
        Result.Out = QString::fromUtf8(Process.readAllStandardOutput());
        Result.Err_Lines = QString::fromUtf8(Process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        return Result;
    }

    // An updater that appends what it was handed (its arguments, or the job file it reads at once)
    // to the log, then takes a while over the transfer.
    void Install_Updaters() const {
        // Each updater sleeps 0.5 s after logging, which keeps it running long enough for a second
        // update to overlap it. The Ethernet one logs its job file, and the extra echo puts each
        // job on its own line.
        const QByteArray Log_Path = Log.toUtf8();
        ASSERT_TRUE(vo_test::Write_Script(Exe_Dir + QStringLiteral("/Ethernet_Update"),
                                          "{ cat \"$(dirname \"$0\")/Ethernet_Update.xml\"; echo; } >> '" +
                                              Log_Path + "'\nsleep 0.5\n"));
        ASSERT_TRUE(vo_test::Write_Script(Exe_Dir + QStringLiteral("/Ser_40913_Update"),
                                          "echo \"$@\" >> '" + Log_Path + "'\nsleep 0.5\n"));
    }

    QString Exe_Dir = QFileInfo(Root.path()).canonicalFilePath();
    // The log is not created until some updater writes to it, so its absence proves that no
    // updater ran.
    QTemporaryDir Records;
    QString Log = Records.filePath(QStringLiteral("log"));
};

const QString Busy_Start =
    QStringLiteral("vo40913-cli: Error! The configuration is in use by another program: ");

} // namespace

TEST_F(Two_Writers, Two_Sets_On_Different_Fields_Never_Lose_A_Change) {
    // Makes sure ParGen.xml exists before the race, so the load after each round can succeed even
    // if both racers of a round are refused.
    ASSERT_EQ(Run({QStringLiteral("set"), QStringLiteral("P1"), QStringLiteral("MODE_DEV=1")}).Exit_Code, 0);
    int Refused = 0;
    // Each round writes a new value, the round number. For example, in round 7 a side that exited
    // 0 must read back "7"; a value left over from round 6 cannot pass.
    for (int Round = 1; Round <= 25; ++Round) {
        SCOPED_TRACE(Round);
        const QString Value = QString::number(Round);
        auto Rtu = Start({QStringLiteral("set"), QStringLiteral("P1"), QStringLiteral("TO_RTU=") + Value});
        auto Ascii =
            Start({QStringLiteral("set"), QStringLiteral("P1"), QStringLiteral("TO_ASCII=") + Value});
        // Both processes are finished only after both were started, so they run at the same time.
        // Index 0 stays TO_RTU and index 1 stays TO_ASCII.
        const Run_Result Results[] = {Finish(*Rtu), Finish(*Ascii)};
        const vo::Result<vo::Par_Gen> Set =
            vo::Load_Par_Gen(Config(QStringLiteral("P1")) + QStringLiteral("/ParGen.xml"));
        ASSERT_TRUE(Set);
        const QString Saved[] = {Set->TO_RTU, Set->TO_ASCII};
        for (int Side = 0; Side < 2; ++Side) {
            const Run_Result& Result = Results[Side];
            if (Result.Exit_Code == 0) {
                EXPECT_EQ(Saved[Side], Value) << "a change reported as saved was lost";
                continue;
            }
            ++Refused;
            EXPECT_EQ(Result.Exit_Code, 1);
            ASSERT_EQ(Result.Err_Lines.size(), 1);
            EXPECT_TRUE(Result.Err_Lines.first().startsWith(Busy_Start))
                << Result.Err_Lines.first().toStdString();
        }
    }
    // A refusal is allowed, so the count is only recorded in the test report, not checked.
    RecordProperty("Refused", Refused);
}

TEST_F(Two_Writers, A_Held_Configuration_Makes_Every_Writer_Fail_Naming_The_Holder) {
    Install_Updaters();
    vo_test::Write_Par_Gen(Config(QStringLiteral("P1")), {{"Device_Type_Type", "0"}});
    const QByteArray Before = Read_All(Config(QStringLiteral("P1")) + QStringLiteral("/ParGen.xml"));
    // The test process itself holds the lock, so the expected holder names this program's process
    // id.
    vo::Writer_Lock Lock(vo::Lock_Of::Configuration, Config(QStringLiteral("P1")));
    // A timeout of 0 ms must still succeed, since nothing else holds the lock; Lock keeps it until
    // the end of the test.
    ASSERT_TRUE(Lock.Acquire(0ms));
    const QString Holder = QStringLiteral("\"%1/.vo40913.lock\" is held by process %2")
                               .arg(Config(QStringLiteral("P1")))
                               .arg(QCoreApplication::applicationPid());
    for (const QStringList& Args :
         {QStringList{QStringLiteral("set"), QStringLiteral("P1"), QStringLiteral("TO_RTU=5")},
          QStringList{QStringLiteral("build"), QStringLiteral("P1")},
          QStringList{QStringLiteral("update"), QStringLiteral("P1"), QStringLiteral("--port"), Port}}) {
        SCOPED_TRACE(Args.first().toStdString());
        const Run_Result Result = Run(Args);
        EXPECT_EQ(Result.Exit_Code, 1);
        ASSERT_EQ(Result.Err_Lines.size(), 1);
        EXPECT_TRUE(Result.Err_Lines.first().startsWith(Busy_Start + Holder))
            << Result.Err_Lines.first().toStdString();
    }
    // After the three refusals, the parameter file is unchanged, no image was built and no updater
    // was started.
    EXPECT_EQ(Read_All(Config(QStringLiteral("P1")) + QStringLiteral("/ParGen.xml")), Before);
    EXPECT_FALSE(QFile::exists(Config(QStringLiteral("P1")) + QStringLiteral("/bin/bankK.bin")));
    EXPECT_FALSE(QFile::exists(Log));
}

TEST_F(Two_Writers, Two_Updates_At_Once_Each_Hand_Their_Own_Job_Or_The_Second_Fails_Clearly) {
    Install_Updaters();
    const struct {
        const char* Name;
        QString P2_Type;
        QStringList P2_Target;
    } Cases[] = {
        {"Ethernet and Ethernet", QStringLiteral("1"), {QStringLiteral("--ip"), QStringLiteral("127.0.0.2")}},
        {"Ethernet and serial", QStringLiteral("0"), {QStringLiteral("--port"), Port}},
    };
    // P1 is Ethernet in every case, so it is written once; only P2's type changes from case to
    // case.
    vo_test::Write_Par_Gen(Config(QStringLiteral("P1")), {{"Device_Type_Type", "1"}});
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // The log is removed so that each case counts only its own jobs.
        QFile::remove(Log);
        vo_test::Write_Par_Gen(Config(QStringLiteral("P2")), {{"Device_Type_Type", Case.P2_Type}});
        auto First = Start({QStringLiteral("update"), QStringLiteral("P1"), QStringLiteral("--ip"),
                            QStringLiteral("127.0.0.1")});
        auto Second = Start(QStringList{QStringLiteral("update"), QStringLiteral("P2")} + Case.P2_Target);
        const Run_Result Results[] = {Finish(*First), Finish(*Second)};
        const QString Logged = QString::fromUtf8(Read_All(Log));
        for (int I = 0; I < 2; ++I) {
            // Each job is told apart by its configuration's bin path, e.g. ".../PROJECTS/P1/bin/",
            // which is not a substring of P2's.
            const QString Bin = Config(QStringLiteral("P%1").arg(I + 1)) + QStringLiteral("/bin/");
            if (Results[I].Exit_Code == 0) {
                EXPECT_EQ(Logged.count(Bin), 1) << Logged.toStdString();
                continue;
            }
            EXPECT_EQ(Results[I].Exit_Code, 1);
            ASSERT_EQ(Results[I].Err_Lines.size(), 1);
            EXPECT_TRUE(Results[I].Err_Lines.first().startsWith(
                QStringLiteral("Error! The updater could not be started: An update is already running: ")))
                << Results[I].Err_Lines.first().toStdString();
            EXPECT_EQ(Logged.count(Bin), 0);
        }
    }
}

TEST_F(Two_Writers, A_Stop_Request_Is_Passed_On_To_The_Running_Updater) {
    vo_test::Write_Par_Gen(Config(QStringLiteral("P1")), {{"Device_Type_Type", "0"}});
    const QString Updater = Exe_Dir + QStringLiteral("/Ser_40913_Update");
    // The updater finishes its write cleanly on the signal and says which one it got.
    QByteArray Traps;
    // Each trap logs the signal's name and exits with 3, so the log and the exit code show which
    // signal reached the updater.
    for (const char* Name : {"INT", "TERM", "HUP"})
        Traps +=
            "trap 'echo got " + QByteArray(Name) + " >> \"" + Log.toUtf8() + "\"; exit 3' " + Name + '\n';
    ASSERT_TRUE(vo_test::Write_Script(Updater, Traps + "echo started\nwhile :; do sleep 0.05; done\n"));
    const struct {
        int Signal;
        const char* Name;
    } Cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        QFile::remove(Log);
        auto Update = Start({QStringLiteral("update"), QStringLiteral("P1"), QStringLiteral("--port"), Port});
        // The updater shares the command's output: its first line says it runs.
        ASSERT_TRUE(Update->waitForReadyRead(30000));
        // The signal goes to vo40913-cli, not to the updater; the command must pass it on.
        ASSERT_EQ(kill(static_cast<pid_t>(Update->processId()), Case.Signal), 0);
        const Run_Result Result = Finish(*Update);
        EXPECT_EQ(Result.Exit_Code, 1);
        ASSERT_EQ(Result.Err_Lines.size(), 3) << Result.Err_Lines.join(u'\n').toStdString();
        EXPECT_TRUE(Result.Err_Lines[0].startsWith(
            QStringLiteral("vo40913-cli: %1 received while the updater \"%2\" (process ")
                .arg(QLatin1String(Case.Name), Updater)))
            << Result.Err_Lines[0].toStdString();
        EXPECT_EQ(Result.Err_Lines[1],
                  QStringLiteral("vo40913-cli: the updater \"%1\" ended with code 3").arg(Updater));
        EXPECT_EQ(Result.Err_Lines[2], QStringLiteral("vo40913-cli: the update was interrupted"));
        // The name without its "SIG" prefix, e.g. "SIGTERM".mid(3) gives "TERM", matching the
        // trap's "got TERM" line.
        EXPECT_EQ(Read_All(Log), QByteArray("got ") + QByteArray(Case.Name).mid(3) + '\n');
    }
}
