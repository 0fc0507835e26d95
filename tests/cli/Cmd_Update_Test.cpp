/*
 * Tests the update command in a copied program folder. The fixture installs firmware, a port tree
 * with ttyUSB0, and "old" images in the configuration's bin folder. Shell-script updaters record
 * their argument count, their arguments, their working folder and the image sizes into a file
 * outside that folder. Each test writes Device_Type_Type to choose serial or Ethernet mode, runs
 * update on "Plant 1", and checks the exit code, the output, the error lines and the record. Every
 * refusal must start nothing, which is checked by the absence of both the record and the job file.
 * Two tests run inside helpers that can return a reason to skip.
 */
#include "Child_Checks.h"
#include "Cli_Run.h"
#include "Fake_Port_Tree.h"
#include "Net_Namespace.h"
#include "Private_Mounts.h"
#include "Qt_Print.h"
#include "image/Par_Gen_Fixture.h"
#include "update/Job_File.h"

#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <signal.h>

namespace {

using vo_test::Read_All;
using vo_test::Run_Result;
using vo_test::Write_All;

// The refusal text in the mode test shows that a Device_Type_Type of 1 means Ethernet mode and any
// other value means serial mode.
const QString Serial_Mode = QStringLiteral("0");
const QString Ethernet_Mode = QStringLiteral("1");

// A copied vo40913-cli with the configuration "Plant 1" under its PROJECTS, old images in its bin
// folder, the firmware files, a serial port (a pseudo-terminal), and fake updaters beside it that
// record what they were given outside that folder.
class Cli_Update : public vo_test::Copied_Cli {
protected:
    void SetUp() override {
        // The base SetUp runs first, so the copied program and Root exist before firmware, ports
        // and images are added.
        Copied_Cli::SetUp();
        Install_Firmware();
        // The port that Port names; the missing-port test uses ttyUSB7, which is never added.
        Ports.Add_Built_In(QStringLiteral("ttyUSB0"));
        ASSERT_TRUE(QDir().mkpath(Bin));
        // Both images start as the 3-byte text "old". A recorded size of 19 or 2048 therefore
        // shows they were rebuilt before the launch, and "old" shows a refusal wrote nothing.
        Write_All(Bin + QStringLiteral("/bank.bin"), "old");
        Write_All(Bin + QStringLiteral("/bankK.bin"), "old");
    }

    // The fixture's parameters with Device_Type_Type holding Type.
    void Set_Device_Type(const QString& Type) const {
        // Only Device_Type_Type differs from the fixture's parameters, so the rest of the file is
        // one the build accepts.
        vo_test::Write_Par_Gen(Config, {{"Device_Type_Type", Type}});
    }

    // An updater beside the program that records its arguments (their count first), its working
    // folder and the sizes of the images, keeps a copy of the job file beside it, then runs Tail.
    void Install_Updater(const QString& Name, const QByteArray& Tail = "exit 0\n") const {
        // Paths are placed inside single quotes, so they must not contain a quote. The recording
        // happens before Tail, so a script that exits with a code or kills itself still leaves its
        // record. For a serial run the cp finds no job file and fails quietly.
        const QByteArray Body = "{ printf '%s\\n' \"$#\" \"$@\"; pwd; wc -c < '" + Bin.toUtf8() +
                                "/bank.bin'; wc -c < '" + Bin.toUtf8() + "/bankK.bin'; } > '" +
                                Record.toUtf8() + "'\ncp \"$(dirname \"$0\")/Ethernet_Update.xml\" '" +
                                Job_Copy.toUtf8() + "' 2>/dev/null\n" + Tail;
        // Placed in Exe_Dir, the folder the program finds for itself, under the name the command
        // starts.
        ASSERT_TRUE(vo_test::Write_Script(Exe_Dir + u'/' + Name, Body));
    }

    Run_Result Update(const QStringList& Options) const {
        // Every run targets "Plant 1"; Options supply the port or address and anything else.
        return Run(QStringList{QStringLiteral("update"), QStringLiteral("Plant 1")} + Options);
    }

    QStringList Recorded() const {
        // SkipEmptyParts drops the empty piece after the last newline, so the list holds only the
        // recorded lines.
        return QString::fromUtf8(Read_All(Record)).split(u'\n', Qt::SkipEmptyParts);
    }

    // What the Ethernet launch writes for the address and choice.
    QByteArray Expected_Job(const QString& Address, const vo::Update_Choice& Choice) const {
        // Built by the same vo::Job_File_Bytes from the address, the choice, the MASTER folder and
        // the configuration, so the test compares bytes, not fields.
        return vo::Job_File_Bytes({Address, Choice, Exe_Dir + QStringLiteral("/MASTER"), Config, u'/'});
    }

    // Nothing was started and no job file was written.
    void Expect_No_Launch() const {
        // No record means no updater ran, and no job file means an Ethernet launch did not get as
        // far as writing it.
        EXPECT_FALSE(QFile::exists(Record));
        EXPECT_FALSE(QFile::exists(Job_File));
    }

    vo_test::Fake_Port_Tree Ports;
    // Ports must stay declared before Port, because members are initialized in declaration order;
    // Records before Record and Job_Copy likewise.
    QString Port = Ports.Dev(QStringLiteral("ttyUSB0"));
    // The program's folder as the program itself finds it.
    QString Exe_Dir = QFileInfo(Root.path()).canonicalFilePath();
    QString Config = Exe_Dir + QStringLiteral("/PROJECTS/Plant 1");
    QString Bin = Config + QStringLiteral("/bin");
    QString Serial_Updater = Exe_Dir + QStringLiteral("/Ser_40913_Update");
    QString Ethernet_Updater = Exe_Dir + QStringLiteral("/Ethernet_Update");
    QString Job_File = Exe_Dir + QStringLiteral("/Ethernet_Update.xml");
    // A separate temporary folder, so the record and the job copy stay outside the program folder
    // the command works in.
    QTemporaryDir Records;
    QString Record = Records.filePath(QStringLiteral("record"));
    QString Job_Copy = Records.filePath(QStringLiteral("job"));
};

// Only the prefix: the system's reason after the colon varies, so the tests compare with
// startsWith.
QString Not_Started(const QString& Updater) {
    return QStringLiteral("Error! The updater could not be started: Cannot start \"%1\": ").arg(Updater);
}

} // namespace

TEST_F(Cli_Update, Serial_Updater_Gets_The_Parameter_Words_After_The_Images_Are_Written) {
    Set_Device_Type(Serial_Mode);
    Install_Updater(QStringLiteral("Ser_40913_Update"));
    // Each option clears some of the four words to NO. Option 1 keeps only the first, option 2
    // keeps only the third, and --no-read-back clears the second and fourth, whatever order the
    // options come in.
    const struct {
        QStringList Options;
        QStringList Codes;
    } Cases[] = {
        {{}, {QStringLiteral("FW"), QStringLiteral("FR"), QStringLiteral("PW"), QStringLiteral("PR")}},
        {{QStringLiteral("--option"), QStringLiteral("1"), QStringLiteral("--no-read-back")},
         {QStringLiteral("FW"), QStringLiteral("NO"), QStringLiteral("NO"), QStringLiteral("NO")}},
        {{QStringLiteral("--no-read-back"), QStringLiteral("--option"), QStringLiteral("2")},
         {QStringLiteral("NO"), QStringLiteral("NO"), QStringLiteral("PW"), QStringLiteral("NO")}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Options.join(u' ').toStdString());
        // Removed before each case, so a run that started nothing cannot pass on the record of the
        // case before.
        QFile::remove(Record);
        const Run_Result Result = Update(QStringList{QStringLiteral("--port"), Port} + Case.Options);
        EXPECT_EQ(Result.Exit_Code, 0);
        EXPECT_EQ(Result.Out, QStringLiteral("The updater \"%1\" ended with code 0\n").arg(Serial_Updater));
        EXPECT_EQ(Result.Err_Lines, QStringList());
        // The first line is the count, 7: the port, the four words, the firmware path and the bin
        // folder with its trailing '/'. After them come the updater's working folder, the test's
        // own current folder, and the sizes 19 and 2048 of the rebuilt images.
        EXPECT_EQ(Recorded(),
                  (QStringList{QStringLiteral("7"), Port} + Case.Codes +
                   QStringList{Exe_Dir + QStringLiteral("/MASTER/sim40913.sim"), Bin + u'/',
                               QDir::currentPath(), QStringLiteral("19"), QStringLiteral("2048")}));
    }
    // A serial launch writes no Ethernet job file.
    EXPECT_FALSE(QFile::exists(Job_File));
    // The remembered choices belong to the window's settings; the command line writes none.
    EXPECT_FALSE(QFile::exists(Exe_Dir + QStringLiteral("/Vorlent.xml")));
}

TEST_F(Cli_Update, Ethernet_Updater_Starts_Without_Arguments_Beside_A_Fresh_Job_File) {
    Set_Device_Type(Ethernet_Mode);
    Install_Updater(QStringLiteral("Ethernet_Update"));
    const struct {
        QStringList Options;
        vo::Update_Choice Choice;
    } Cases[] = {
        {{}, {0, true}},
        {{QStringLiteral("--option"), QStringLiteral("2"), QStringLiteral("--no-read-back")}, {2, false}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Options.join(u' ').toStdString());
        const Run_Result Result =
            Update(QStringList{QStringLiteral("--ip"), QStringLiteral("127.0.0.1")} + Case.Options);
        EXPECT_EQ(Result.Exit_Code, 0);
        EXPECT_EQ(Result.Out, QStringLiteral("The updater \"%1\" ended with code 0\n").arg(Ethernet_Updater));
        EXPECT_EQ(Result.Err_Lines, QStringList());
        // "0" arguments: the Ethernet updater gets everything from the job file beside it.
        EXPECT_EQ(Recorded(), (QStringList{QStringLiteral("0"), QDir::currentPath(), QStringLiteral("19"),
                                           QStringLiteral("2048")}));
        const QByteArray Job = Expected_Job(QStringLiteral("127.0.0.1"), Case.Choice);
        // The copy taken while the updater ran and the file left afterwards both equal the
        // expected job, so the job is written before the start and is not removed afterwards.
        EXPECT_EQ(Read_All(Job_Copy), Job);
        EXPECT_EQ(Read_All(Job_File), Job);
    }
    EXPECT_FALSE(QFile::exists(Exe_Dir + QStringLiteral("/Vorlent.xml")));
}

TEST_F(Cli_Update, Every_End_Of_The_Updater_But_Code_0_Fails_With_Its_Report) {
    const struct {
        const char* Name;
        QString Mode;
        QByteArray Tail; // empty: no updater at all
        bool Executable;
        QString Error_Start;
    } Cases[] = {
        {"exit code", Serial_Mode, "exit 5\n", true,
         QStringLiteral("vo40913-cli: the updater \"%1\" ended with code 5").arg(Serial_Updater)},
        {"signal", Serial_Mode, "kill -KILL $$\n", true,
         QStringLiteral("vo40913-cli: the updater \"%1\" was killed by signal 9").arg(Serial_Updater)},
        {"missing serial updater", Serial_Mode, QByteArray(), true, Not_Started(Serial_Updater)},
        {"missing Ethernet updater", Ethernet_Mode, QByteArray(), true, Not_Started(Ethernet_Updater)},
        {"not executable", Serial_Mode, "exit 0\n", false, Not_Started(Serial_Updater)},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        QFile::remove(Record);
        // Both updaters are removed in every case, so the missing-updater cases really find none.
        QFile::remove(Serial_Updater);
        QFile::remove(Ethernet_Updater);
        Set_Device_Type(Case.Mode);
        const bool Serial = Case.Mode == Serial_Mode;
        const QString Updater = Serial ? Serial_Updater : Ethernet_Updater;
        if (!Case.Tail.isEmpty())
            Install_Updater(QFileInfo(Updater).fileName(), Case.Tail);
        if (!Case.Executable) {
            // Owner read and write only, with no execute bit, so the start fails even though the
            // script exists.
            ASSERT_TRUE(QFile::setPermissions(Updater, QFile::ReadOwner | QFile::WriteOwner));
        }

        const Run_Result Result =
            Update(Serial ? QStringList{QStringLiteral("--port"), Port}
                          : QStringList{QStringLiteral("--ip"), QStringLiteral("127.0.0.1")});
        EXPECT_EQ(Result.Exit_Code, 1);
        EXPECT_TRUE(Result.Out.isEmpty()) << Result.Out.toStdString();
        ASSERT_EQ(Result.Err_Lines.size(), 1) << Result.Err_Lines.join(u'\n').toStdString();
        EXPECT_TRUE(Result.Err_Lines.first().startsWith(Case.Error_Start))
            << Result.Err_Lines.first().toStdString();
        // Only an executable updater that ran leaves a record; the killed case has one because the
        // recording comes before Tail.
        EXPECT_EQ(QFile::exists(Record), !Case.Tail.isEmpty() && Case.Executable);
    }
}

TEST_F(Cli_Update, An_Updater_Still_Running_At_The_Limit_Is_Left_Running) {
    Set_Device_Type(Serial_Mode);
    const QString Pid_File = Records.filePath(QStringLiteral("pid"));
    ASSERT_TRUE(
        vo_test::Write_Script(Serial_Updater, "echo $$ > '" + Pid_File.toUtf8() + "'\nexec sleep 30\n"));
    const Run_Result Result =
        Update({QStringLiteral("--port"), Port, QStringLiteral("--wait-limit"), QStringLiteral("1")});
    const long Pid = QString::fromUtf8(Read_All(Pid_File)).trimmed().toLong();
    ASSERT_GT(Pid, 0);
    // Read before the kill below: 0 would mean the process was already gone and 'Z' that it had
    // ended, so either would show the command did not leave it running.
    const char State = vo_test::Process_State(Pid);
    // The test started it, so the test ends it.
    kill(static_cast<pid_t>(Pid), SIGKILL);
    EXPECT_EQ(Result.Exit_Code, 1);
    EXPECT_TRUE(Result.Out.isEmpty());
    EXPECT_EQ(
        Result.Err_Lines,
        QStringList{QStringLiteral("vo40913-cli: the updater \"%1\" is still running after 1 s and is left "
                                   "running (process %2)")
                        .arg(Serial_Updater)
                        .arg(Pid)});
    EXPECT_NE(State, 0) << "the updater had ended";
    EXPECT_NE(State, 'Z');
}

TEST_F(Cli_Update, Unusable_Addresses_Ask_To_Check_The_Address_And_Start_Nothing) {
    Set_Device_Type(Ethernet_Mode);
    Install_Updater(QStringLiteral("Ethernet_Update"));
    // Refused: a letter, an octet above 255, three and five parts, an empty text, leading and
    // inner blanks, a leading zero, and a host name. Only four plain decimal octets pass.
    for (const char* Address : {"192.168.1.x", "300.1.1.1", "10.0.0", "10.0.0.7.1", "", " 10.0.0.7",
                                "10 .0.0.7", "010.0.0.7", "my-device.example"}) {
        SCOPED_TRACE(Address);
        const Run_Result Result = Update({QStringLiteral("--ip"), QString::fromUtf8(Address)});
        EXPECT_EQ(Result.Exit_Code, 1);
        EXPECT_TRUE(Result.Out.isEmpty());
        // Two lines: the dialog's message first, then the command's own reason.
        EXPECT_EQ(Result.Err_Lines,
                  (QStringList{QStringLiteral("Error!!! Check the Ip Address"),
                               QStringLiteral("vo40913-cli: \"%1\" is not a numeric IPv4 address")
                                   .arg(QLatin1String(Address))}));
        Expect_No_Launch();
    }
}

TEST_F(Cli_Update, A_Silent_Address_Is_Not_Found) {
    Set_Device_Type(Ethernet_Mode);
    Install_Updater(QStringLiteral("Ethernet_Update"));
    Run_Result Result;
    // The whole echo budget runs out here: about 5 s.
    const std::string Skip = vo_test::Run_In_Private_Network({.Ignore_Echo = true}, [&] {
        Result = Update({QStringLiteral("--ip"), QStringLiteral("127.0.0.1")});
    });
    // The helper returns a reason when it cannot set up the private network; the test is then
    // skipped rather than failed.
    if (!Skip.empty())
        GTEST_SKIP() << Skip;
    EXPECT_EQ(Result.Exit_Code, 1);
    EXPECT_TRUE(Result.Out.isEmpty());
    EXPECT_EQ(Result.Err_Lines, QStringList{QStringLiteral("Device Not Found!")});
    Expect_No_Launch();
}

TEST_F(Cli_Update, Messages_Come_In_The_Chosen_Language) {
    // Both languages are installed so that each of the two runs below picks a different one.
    Install_Language(QStringLiteral("Italiano"));
    Install_Language(QStringLiteral("Deutsch"));
    Set_Device_Type(Ethernet_Mode);
    const Run_Result Refused =
        Run({QStringLiteral("--language"), QStringLiteral("Italiano"), QStringLiteral("update"),
             QStringLiteral("Plant 1"), QStringLiteral("--ip"), QStringLiteral("300.1.1.1")});
    EXPECT_EQ(Refused.Exit_Code, 1);
    ASSERT_FALSE(Refused.Err_Lines.isEmpty());
    // The refused address prints the dialog's first line in Italian.
    EXPECT_EQ(Refused.Err_Lines.first(), QStringLiteral("Errore!!! Controllare l'indirizzo IP"));

    const Run_Result Missing =
        Run({QStringLiteral("--language"), QStringLiteral("Deutsch"), QStringLiteral("update"),
             QStringLiteral("Plant 1"), QStringLiteral("--ip"), QStringLiteral("127.0.0.1")});
    EXPECT_EQ(Missing.Exit_Code, 1);
    ASSERT_EQ(Missing.Err_Lines.size(), 1);
    // No Ethernet updater is installed, so the launch fails. The dialog's part is in German, while
    // the system's "Cannot start" part stays untranslated.
    EXPECT_TRUE(Missing.Err_Lines.first().startsWith(
        QStringLiteral("Fehler! Das Update-Programm konnte nicht gestartet werden: Cannot start \"%1\": ")
            .arg(Ethernet_Updater)))
        << Missing.Err_Lines.first().toStdString();
}

TEST_F(Cli_Update, A_Failed_Build_Stops_Before_Any_Updater) {
    Install_Updater(QStringLiteral("Ser_40913_Update"));
    Install_Updater(QStringLiteral("Ethernet_Update"));
    // The file has neither Device_Type_Type nor BAUD_RTU, so the build fails on a missing element.
    Write_All(Config + QStringLiteral("/ParGen.xml"),
              "<Par_Gen><MODE_DEV>1</MODE_DEV><SER_RTU>1</SER_RTU></Par_Gen>");
    // Both targets get the same build error, so this failure comes before any mode or port
    // handling and does not depend on the target.
    for (const QStringList& Target : {QStringList{QStringLiteral("--port"), QStringLiteral("/dev/ttyS0")},
                                      QStringList{QStringLiteral("--ip"), QStringLiteral("127.0.0.1")}}) {
        SCOPED_TRACE(Target.first().toStdString());
        const Run_Result Result = Update(Target);
        EXPECT_EQ(Result.Exit_Code, 1);
        EXPECT_TRUE(Result.Out.isEmpty());
        EXPECT_EQ(
            Result.Err_Lines,
            QStringList{QStringLiteral("vo40913-cli: \"%1/ParGen.xml\": the element BAUD_RTU is missing")
                            .arg(Config)});
        Expect_No_Launch();
        // The build wrote no image when it failed.
        EXPECT_EQ(Read_All(Bin + QStringLiteral("/bankK.bin")), QByteArray("old"));
    }
    // An unknown configuration name is refused as a missing folder under PROJECTS, and nothing
    // starts.
    const Run_Result Unknown = Run({QStringLiteral("update"), QStringLiteral("Plant 2"),
                                    QStringLiteral("--port"), QStringLiteral("/dev/ttyS0")});
    EXPECT_EQ(Unknown.Exit_Code, 1);
    EXPECT_EQ(
        Unknown.Err_Lines,
        QStringList{
            QStringLiteral("vo40913-cli: no configuration folder \"%1/PROJECTS/Plant 2\"").arg(Exe_Dir)});
    Expect_No_Launch();
}

TEST_F(Cli_Update, A_Job_File_That_Cannot_Be_Written_Starts_No_Updater) {
    Set_Device_Type(Ethernet_Mode);
    Install_Updater(QStringLiteral("Ethernet_Update"));
    Write_All(Job_File, "old job");
    Run_Result Result;
    // The helper makes the job file read-only while the command runs, or returns a reason to skip.
    const std::string Skip = vo_test::With_Read_Only(Job_File, [&] {
        Result = Update({QStringLiteral("--ip"), QStringLiteral("127.0.0.1")});
    });
    if (!Skip.empty())
        GTEST_SKIP() << Skip;
    EXPECT_EQ(Result.Exit_Code, 1);
    ASSERT_EQ(Result.Err_Lines.size(), 1);
    EXPECT_TRUE(Result.Err_Lines.first().startsWith(
        QStringLiteral("Error! The updater could not be started: Cannot write \"%1\"").arg(Job_File)))
        << Result.Err_Lines.first().toStdString();
    // The old job file keeps its bytes, and no updater ran on it.
    EXPECT_EQ(Read_All(Job_File), QByteArray("old job"));
    EXPECT_FALSE(QFile::exists(Record));
#ifndef _WIN32
    // Nor is the job written through a link to a file outside the installation's folder.
    QTemporaryDir Outside;
    const QString Target = Outside.filePath(QStringLiteral("victim"));
    Write_All(Target, "outside");
    ASSERT_TRUE(QFile::remove(Job_File));
    // Job_File becomes a link to a file outside the program folder; the run must fail and the
    // target must keep "outside".
    ASSERT_TRUE(QFile::link(Target, Job_File));
    const Run_Result Linked = Update({QStringLiteral("--ip"), QStringLiteral("127.0.0.1")});
    EXPECT_EQ(Linked.Exit_Code, 1);
    EXPECT_EQ(Read_All(Target), QByteArray("outside"));
    EXPECT_FALSE(QFile::exists(Record));
    // Nor through a link to a file inside the folder: the parameters of a configuration.
    const QByteArray Parameters = Read_All(Config + QStringLiteral("/ParGen.xml"));
    ASSERT_TRUE(QFile::remove(Job_File));
    // The link now points at the configuration's own ParGen.xml; the run must fail and the
    // parameters must stay as they were.
    ASSERT_TRUE(QFile::link(Config + QStringLiteral("/ParGen.xml"), Job_File));
    EXPECT_EQ(Update({QStringLiteral("--ip"), QStringLiteral("127.0.0.1")}).Exit_Code, 1);
    EXPECT_EQ(Read_All(Config + QStringLiteral("/ParGen.xml")), Parameters);
#endif
}

TEST_F(Cli_Update, The_Device_Type_Decides_The_Mode_And_The_Other_Option_Is_Refused) {
    Install_Updater(QStringLiteral("Ser_40913_Update"));
    Install_Updater(QStringLiteral("Ethernet_Update"));
    const QString Serial_Refusal =
        QStringLiteral(
            "vo40913-cli: \"%1\" is updated in serial mode (its Device_Type_Type is not 1): use --port "
            "DEVICE, not --ip")
            .arg(Config);
    const struct {
        const char* Name;
        QString Device_Type; // empty: no parameter file
        QStringList Target;
        QString Error;
    } Cases[] = {
        {"serial device", Serial_Mode, {QStringLiteral("--ip"), QStringLiteral("127.0.0.1")}, Serial_Refusal},
        {"Ethernet device",
         Ethernet_Mode,
         {QStringLiteral("--port"), QStringLiteral("/dev/ttyS0")},
         QStringLiteral(
             "vo40913-cli: \"%1\" is updated in Ethernet mode (its Device_Type_Type is 1): use --ip "
             "A.B.C.D, not --port")
             .arg(Config)},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // The file is rewritten in each case, so the mode comes only from this case's device type.
        QFile::remove(Config + QStringLiteral("/ParGen.xml"));
        if (!Case.Device_Type.isEmpty())
            Set_Device_Type(Case.Device_Type);
        const Run_Result Result = Update(Case.Target);
        // Exit 2: a target that does not fit the device type is a usage error, not a failed
        // update.
        EXPECT_EQ(Result.Exit_Code, 2);
        EXPECT_TRUE(Result.Out.isEmpty());
        // A usage error: the reason, then the usage line.
        ASSERT_EQ(Result.Err_Lines.size(), 2);
        EXPECT_EQ(Result.Err_Lines.first(), Case.Error);
        EXPECT_TRUE(Result.Err_Lines.last().startsWith(QStringLiteral("Usage: vo40913-cli update CONFIG")));
        Expect_No_Launch();
    }
}

TEST_F(Cli_Update, Usage_Errors_Name_The_Mistake_And_Touch_Nothing) {
    Set_Device_Type(Serial_Mode);
    Install_Updater(QStringLiteral("Ser_40913_Update"));
    const QString Usage = QStringLiteral("Usage: vo40913-cli update CONFIG (--port DEVICE | --ip A.B.C.D) "
                                         "[--option 0|1|2] [--no-read-back] [--wait-limit SECONDS] "
                                         "[--force-port]");
    const QString Either = QStringLiteral("give either --port DEVICE or --ip A.B.C.D");
    const struct {
        QStringList Args;
        QString Reason;
    } Cases[] = {
        {{}, QStringLiteral("no CONFIG given")},
        {{QStringLiteral("--port"), QStringLiteral("/dev/ttyS0")}, QStringLiteral("no CONFIG given")},
        {{QStringLiteral("Plant 1")}, Either},
        {{QStringLiteral("Plant 1"), QStringLiteral("--port"), QStringLiteral("/dev/ttyS0"),
          QStringLiteral("--ip"), QStringLiteral("127.0.0.1")},
         Either},
        {{QStringLiteral("Plant 1"), QStringLiteral("Plant 2"), QStringLiteral("--port"),
          QStringLiteral("/dev/ttyS0")},
         QStringLiteral("one CONFIG only, not 2")},
        {{QStringLiteral("Plant 1"), QStringLiteral("--port")}, QStringLiteral("--port needs a value")},
        {{QStringLiteral("--port"), QStringLiteral("/dev/ttyS0"), QStringLiteral("Plant 1"),
          QStringLiteral("--port"), QStringLiteral("/dev/ttyS1")},
         QStringLiteral("--port is given twice")},
        {{QStringLiteral("Plant 1"), QStringLiteral("--port"), QStringLiteral("")},
         QStringLiteral("--port needs a device")},
        {{QStringLiteral("Plant 1"), QStringLiteral("--port"), QStringLiteral("/dev/ttyS0"),
          QStringLiteral("--option"), QStringLiteral("3")},
         QStringLiteral("--option takes 0, 1 or 2, not \"3\"")},
        {{QStringLiteral("Plant 1"), QStringLiteral("--port"), QStringLiteral("/dev/ttyS0"),
          QStringLiteral("--option"), QStringLiteral(" 1")},
         QStringLiteral("--option takes 0, 1 or 2, not \" 1\"")},
        {{QStringLiteral("Plant 1"), QStringLiteral("--port"), QStringLiteral("/dev/ttyS0"),
          QStringLiteral("--read-back")},
         QStringLiteral("unknown option --read-back")},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Args.join(u' ').toStdString());
        const Run_Result Result = Run(QStringList{QStringLiteral("update")} + Case.Args);
        EXPECT_EQ(Result.Exit_Code, 2);
        EXPECT_TRUE(Result.Out.isEmpty());
        // Each reason gets the program-name prefix, and the full usage line always follows.
        EXPECT_EQ(Result.Err_Lines, (QStringList{QStringLiteral("vo40913-cli: ") + Case.Reason, Usage}));
    }
    // Refused: a negative value, a fraction, 86401 (above the top of 86400), an empty text, an
    // explicit plus, and hexadecimal.
    for (const char* Limit : {"-1", "1.5", "86401", "", "+5", "0x10"}) {
        SCOPED_TRACE(Limit);
        const Run_Result Result = Update({QStringLiteral("--port"), QStringLiteral("/dev/ttyS0"),
                                          QStringLiteral("--wait-limit"), QString::fromUtf8(Limit)});
        EXPECT_EQ(Result.Exit_Code, 2);
        EXPECT_EQ(
            Result.Err_Lines,
            (QStringList{QStringLiteral("vo40913-cli: --wait-limit takes a whole number of seconds from 0 to "
                                        "86400, not \"%1\"")
                             .arg(QLatin1String(Limit)),
                         Usage}));
    }
    // Nothing was built or started.
    EXPECT_EQ(Read_All(Bin + QStringLiteral("/bankK.bin")), QByteArray("old"));
    // The images still hold "old", so no usage error got as far as a build.
    Expect_No_Launch();
}

// Before any launch: what the updater would put into the device, or could not do, is refused, and
// nothing is started.
TEST_F(Cli_Update, Parameters_Never_Saved_Are_Refused_By_Update_And_Check) {
    Install_Updater(QStringLiteral("Ser_40913_Update"));
    // new creates "Fresh" with parameters that were never saved, which update, check and build all
    // refuse.
    ASSERT_EQ(Run({QStringLiteral("new"), QStringLiteral("Fresh")}).Exit_Code, 0);
    const QString Never_Saved = QStringLiteral(
        "Error! The parameters of this configuration were never saved: open Set Communication, "
        "check them and confirm with OK before the update");
    // The message names the dialog; the command line's own way follows it.
    const QString Hint =
        QStringLiteral("vo40913-cli: on the command line, set CONFIG Element=value saves them "
                       "(show CONFIG prints the values the dialog would show)");
    const Run_Result Updated =
        Run({QStringLiteral("update"), QStringLiteral("Fresh"), QStringLiteral("--port"), Port});
    EXPECT_EQ(Updated.Exit_Code, 1);
    // The message, then the hint naming set and show.
    EXPECT_EQ(Updated.Err_Lines, (QStringList{Never_Saved, Hint}));
    Expect_No_Launch();
    const Run_Result Checked = Run({QStringLiteral("check"), QStringLiteral("Fresh")});
    EXPECT_EQ(Checked.Exit_Code, 1);
    EXPECT_TRUE(Checked.Out.isEmpty());
    EXPECT_EQ(Checked.Err_Lines, (QStringList{Never_Saved, Hint}));
    // Nor are such images written for an updater started by hand.
    const Run_Result Built = Run({QStringLiteral("build"), QStringLiteral("Fresh")});
    EXPECT_EQ(Built.Exit_Code, 1);
    // build puts the program name before the message, while update and check print it bare.
    EXPECT_EQ(Built.Err_Lines, (QStringList{QStringLiteral("vo40913-cli: ") + Never_Saved, Hint}));
    EXPECT_FALSE(QFileInfo::exists(Projects_Dir() + QStringLiteral("/Fresh/bin/bank.bin")));
}

// Hand-edited parameters that the builder compiles as they stand: the images are decoded before the
// launch and the field is named.
TEST_F(Cli_Update, Images_The_Device_Cannot_Use_Are_Refused_Naming_The_Field) {
    Install_Updater(QStringLiteral("Ser_40913_Update"));
    // A value outside its list reads as nothing chosen, while the image would carry it cut to a
    // byte (a parity of 256 as NONE): the file is refused as it stands. Nothing chosen itself (-1)
    // is refused by the images' check.
    const QString Stored = QStringLiteral("vo40913-cli: \"%1\": the element ")
                               .arg(vo_test::Shown(Config + QStringLiteral("/ParGen.xml")));
    // The prefix for values that pass reading but give images the device cannot use.
    const QString Unfit =
        QStringLiteral("vo40913-cli: Error! The images are not fit for the device, nothing was sent: ");
    const struct {
        const char* Element;
        const char* Value;
        QString Error;
    } Cases[] = {
        {"BAUD_RTU", "99",
         Stored + QStringLiteral("BAUD_RTU holds \"99\", which is not an entry of its list (0 to 7)")},
        {"PAR_RTU", "256",
         Stored + QStringLiteral("PAR_RTU holds \"256\", which is not an entry of its list (0 to 2)")},
        {"STOP_RTU", "300",
         Stored + QStringLiteral("STOP_RTU holds \"300\", which is not an entry of its list (0 to 1)")},
        {"SER_ASCII", "7",
         Stored + QStringLiteral("SER_ASCII holds \"7\", which is not an entry of its list (0 to 1)")},
        {"DATA_RTU", "9",
         Stored + QStringLiteral("DATA_RTU holds \"9\", which is not an entry of its list (0 to 3)")},
        {"MODE_DEV", "x", Stored + QStringLiteral("MODE_DEV holds \"x\", which is not an integer")},
        {"PAR_RTU", "-1",
         Unfit + QStringLiteral("PAR_RTU in bankK.bin (serial slot 0) is 255, not a parity of the list")},
        {"DATA_RTU", "-1",
         Unfit + QStringLiteral("DATA_RTU in bank.bin is 255, not a code of data bits (0 to 3)")},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Element) + '=' + Case.Value);
        // Only Device_Type_Type and the case's field differ from the fixture, so the refusal comes
        // from that field.
        vo_test::Write_Par_Gen(Config, {{"Device_Type_Type", Serial_Mode}, {Case.Element, Case.Value}});
        const Run_Result Result = Update({QStringLiteral("--port"), Port});
        EXPECT_EQ(Result.Exit_Code, 1);
        EXPECT_EQ(Result.Err_Lines, QStringList{Case.Error});
        Expect_No_Launch();
        // The history holds no record id, so the refused run left no record.
        EXPECT_EQ(Run({QStringLiteral("history"), QStringLiteral("--json"), QStringLiteral("Plant 1")})
                      .Out.count(QStringLiteral("\"id\"")),
                  0);
        // check says the same, and build writes nothing.
        const Run_Result Checked = Run({QStringLiteral("check"), QStringLiteral("Plant 1")});
        EXPECT_EQ(Checked.Exit_Code, 1);
        // check prints the same message without the program-name prefix.
        EXPECT_EQ(Checked.Err_Lines.join(u'\n'), Case.Error.mid(QStringLiteral("vo40913-cli: ").size()));
    }
}

TEST_F(Cli_Update, A_Firmware_Option_Needs_Its_Firmware_File) {
    Install_Updater(QStringLiteral("Ser_40913_Update"));
    Install_Updater(QStringLiteral("Ethernet_Update"));
    const struct {
        QString Mode;
        const char* Option;
        const char* Firmware; // empty: none needed
    } Cases[] = {
        {Serial_Mode, "0", "sim40913.sim"},
        {Serial_Mode, "1", "sim40913.sim"},
        {Serial_Mode, "2", ""},
        {Ethernet_Mode, "0", "Sim40913K.sim"},
        {Ethernet_Mode, "1", "Sim40913K.sim"},
        {Ethernet_Mode, "2", ""},
    };
    // The whole MASTER folder is removed, so neither firmware file is there.
    QDir(Exe_Dir + QStringLiteral("/MASTER")).removeRecursively();
    // A folder in the file's place is no firmware either.
    ASSERT_TRUE(QDir().mkpath(Exe_Dir + QStringLiteral("/MASTER/Sim40913K.sim")));
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Mode.toStdString() + " option " + Case.Option);
        QFile::remove(Record);
        Set_Device_Type(Case.Mode);
        const bool Serial = Case.Mode == Serial_Mode;
        const Run_Result Result = Update({Serial ? QStringLiteral("--port") : QStringLiteral("--ip"),
                                          Serial ? Port : QStringLiteral("127.0.0.1"),
                                          QStringLiteral("--option"), QString::fromLatin1(Case.Option)});
        // Option 2 needs no firmware file, so that run must start the updater and succeed.
        if (*Case.Firmware == '\0') {
            EXPECT_EQ(Result.Exit_Code, 0) << Result.Err_Lines.join(u'\n').toStdString();
            EXPECT_TRUE(QFile::exists(Record));
            continue;
        }
        // With the file missing, or a folder in its place, the updater is not started.
        EXPECT_EQ(Result.Exit_Code, 1);
        EXPECT_EQ(
            Result.Err_Lines,
            QStringList{QStringLiteral("Error! The firmware file \"%1/MASTER/%2\" is missing or cannot be "
                                       "read: the updater was not started")
                            .arg(Exe_Dir, QLatin1String(Case.Firmware))});
        EXPECT_FALSE(QFile::exists(Record));
    }
}

TEST_F(Cli_Update, A_Missing_Or_Busy_Port_Starts_Nothing_Unless_Forced) {
    Set_Device_Type(Serial_Mode);
    Install_Updater(QStringLiteral("Ser_40913_Update"));
    // A name never added to the port tree, so the device does not exist.
    const QString Missing = Ports.Dev(QStringLiteral("ttyUSB7"));
    const Run_Result Absent = Update({QStringLiteral("--port"), Missing});
    EXPECT_EQ(Absent.Exit_Code, 1);
    EXPECT_EQ(Absent.Err_Lines,
              QStringList{QStringLiteral("Error! There is no serial port \"%1\": the updater was not started")
                              .arg(Missing)});
    Expect_No_Launch();

    // Holding the line makes ttyUSB0 busy for the next run.
    ASSERT_TRUE(Ports.Line(QStringLiteral("ttyUSB0")).Hold(true));
    const Run_Result Busy = Update({QStringLiteral("--port"), Port});
    EXPECT_EQ(Busy.Exit_Code, 1);
    // Two lines: the busy message with the system's reason between its start and end, then the
    // hint about --force-port.
    ASSERT_EQ(Busy.Err_Lines.size(), 2) << Busy.Err_Lines.join(u'\n').toStdString();
    EXPECT_TRUE(
        Busy.Err_Lines.first().startsWith(QStringLiteral("Error! The serial port \"%1\" is busy").arg(Port)))
        << Busy.Err_Lines.first().toStdString();
    EXPECT_TRUE(Busy.Err_Lines.first().endsWith(
        QStringLiteral(": the updater could not open it and was not started")));
    EXPECT_EQ(Busy.Err_Lines.at(1),
              QStringLiteral("vo40913-cli: --force-port starts the updater on it all the same"));
    Expect_No_Launch();

    // --force-port starts the updater on the busy port anyway, and the record shows it ran.
    const Run_Result Forced = Update({QStringLiteral("--port"), Port, QStringLiteral("--force-port")});
    EXPECT_EQ(Forced.Exit_Code, 0) << Forced.Err_Lines.join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(Record));
}

// What the updater writes reaches the user as it comes, and its end stays with the record.
TEST_F(Cli_Update, The_Updaters_Output_Is_Shown_And_Kept_With_The_Record) {
    Set_Device_Type(Serial_Mode);
    // One line to standard output, one line to standard error, then exit code 3.
    Install_Updater(QStringLiteral("Ser_40913_Update"),
                    "echo 'writing block 7'\necho 'no answer from the device' >&2\nexit 3\n");
    const Run_Result Result = Update({QStringLiteral("--port"), Port});
    EXPECT_EQ(Result.Exit_Code, 1);
    // The updater's standard output reaches the command's standard output, and its error line
    // comes before the command's own line.
    EXPECT_EQ(Result.Out, QStringLiteral("writing block 7\n"));
    EXPECT_EQ(Result.Err_Lines,
              (QStringList{
                  QStringLiteral("no answer from the device"),
                  QStringLiteral("vo40913-cli: the updater \"%1\" ended with code 3").arg(Serial_Updater)}));
    const Run_Result History =
        Run({QStringLiteral("history"), QStringLiteral("--json"), QStringLiteral("Plant 1")});
    // The JSON history holds both texts with their newlines escaped.
    for (const char* Line : {"writing block 7\\n", "no answer from the device\\n"})
        EXPECT_TRUE(History.Out.contains(QLatin1String(Line))) << History.Out.toStdString();
}

// The updater's output never breaks it: not when the command's own output is closed early, not
// after the command has left it running at its limit.
TEST_F(Cli_Update, An_Updater_Writing_On_Outlives_A_Closed_Output_And_The_Command) {
    Set_Device_Type(Serial_Mode);
    const QString Done = Records.filePath(QStringLiteral("done"));
    Install_Updater(
        QStringLiteral("Ser_40913_Update"),
        "trap '' PIPE\ni=0\nwhile [ $i -lt 30 ]; do echo \"block $i\" || exit 7; sleep 0.05; i=$((i + 1)); "
        "done\n: > '" +
            Done.toUtf8() + "'\n");
    // With 60 the command waits for the end. With 1 it leaves the updater running, since the 30
    // lines take about 1.5 s.
    for (const char* Limit : {"60", "1"}) {
        SCOPED_TRACE(Limit);
        QFile::remove(Done);
        QProcess Shell;
        // head -c 1 closes the reading end after one byte, while the updater and the command keep
        // writing into the pipe.
        Shell.start(QStringLiteral("sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("'%1' update 'Plant 1' --port '%2' --wait-limit %3 | head -c 1; "
                                    "echo \" $(( $? ))\"")
                         .arg(Program, Port, QLatin1String(Limit))});
        ASSERT_TRUE(Shell.waitForFinished(30000));
        // The check polls for up to 5 s (500 times 10 ms), because with a limit of 1 the updater
        // outlives the shell.
        for (int Look = 0; Look < 500 && !QFile::exists(Done); ++Look)
            QThread::msleep(10);
        EXPECT_TRUE(QFile::exists(Done)) << "the updater did not write to its end";
    }
    // The record of the run waited for holds the end of what the updater wrote.
    const Run_Result History =
        Run({QStringLiteral("history"), QStringLiteral("--json"), QStringLiteral("Plant 1")});
    // "block 29" is the last line written. It comes from the run with a limit of 60, the one the
    // command waited for.
    EXPECT_TRUE(History.Out.contains(QStringLiteral("block 29"))) << History.Out.toStdString();
}

// Values the dialog never lets through are refused by the update as the dialog would refuse them,
// before their 16 bits could turn 65537 ms into 1 ms.
TEST_F(Cli_Update, A_Hand_Edited_TimeOut_Out_Of_Range_Is_Refused_As_The_Dialog_Refuses_It) {
    Install_Updater(QStringLiteral("Ser_40913_Update"));
    // 65537 would become 1 in 16 bits, and 0 is below the range; both must get the dialog's RTU
    // message.
    for (const char* TimeOut : {"65537", "0"}) {
        SCOPED_TRACE(TimeOut);
        vo_test::Write_Par_Gen(Config, {{"Device_Type_Type", Serial_Mode}, {"TO_RTU", TimeOut}});
        const Run_Result Result = Update({QStringLiteral("--port"), Port});
        EXPECT_EQ(Result.Exit_Code, 1);
        EXPECT_EQ(Result.Err_Lines,
                  QStringList{QStringLiteral(
                      "vo40913-cli: Modbus RTU!! TimeOut must be between 1 and 60000 milliseconds")});
        Expect_No_Launch();
        // The images were not rebuilt from the refused values.
        EXPECT_EQ(Read_All(Bin + QStringLiteral("/bankK.bin")), QByteArray("old"));
    }
}
