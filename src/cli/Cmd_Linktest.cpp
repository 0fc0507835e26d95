/*
 * Runs the "linktest" command. Numeric options are checked against their ranges into a Link_Plan,
 * the configuration's line settings for both sides are loaded, and changes since the last
 * successful update produce a warning. A busy port is refused unless --force-port is given, and
 * then a Link_Test runs inside the Qt event loop. Frames and missed answers print through signals
 * as they arrive. Finished quits the loop, while a 100 ms timer that polls Stop_Requests and an
 * optional --seconds single-shot call Stop. After the loop the summary is recorded in the history
 * against the files read before the run, then printed; the exit status is Exit_Ok only when the
 * test passed and the record was written.
 */
#include "Cli_Config.h"
#include "Cli_Json.h"
#include "Cli_Main.h"
#include "Commands.h"
#include "history/Config_Diff.h"
#include "history/Link_History.h"
#include "history/Snapshot.h"
#include "link/Link_Test.h"
#include "platform/Port_Probe.h"
#include "platform/Stop_Requests.h"
#include "update/Com_Ports.h"

#include <QCoreApplication>
#include <QTimer>

namespace vo {

namespace {

// The warning when the parameters differ from those of the last successful update (id of Lang_Strings).
constexpr int Msg_Changed_Since_Update = 1117;

// Ties an option name to inclusive bounds and to the int it fills.
struct Number_Option {
    const char* Name;
    int Low;
    int High;
    int* Target;
};

// Non-numeric text fails toInt; the bounds are inclusive, so "256" for --slave (0 to 255) is
// refused.
std::optional<int> Whole_Number(const QString& Text, int Low, int High) {
    bool Number = false;
    const int Value = Text.toInt(&Number);
    if (!Number || Value < Low || Value > High)
        return std::nullopt;
    return Value;
}

// Takes the number options into their targets; a usage problem in words, or "".
QString Read_Options(const Cli_Context& Context, const QList<Number_Option>& Numbers) {
    // Options not given keep the plan's defaults. The first bad value stops the loop and is
    // returned, by which time earlier options have already been written.
    for (const Number_Option& N : Numbers) {
        if (!Context.Is_Set(N.Name))
            continue;
        const std::optional<int> Value = Whole_Number(Context.Value(N.Name), N.Low, N.High);
        if (!Value)
            return QStringLiteral("--%1 takes a whole number from %2 to %3, not \"%4\"")
                .arg(QLatin1String(N.Name))
                .arg(N.Low)
                .arg(N.High)
                .arg(Context.Value(N.Name));
        *N.Target = *Value;
    }
    return {};
}

QString Frame_Line(const Link_Frame& F) {
    // The time is in ms with one decimal, right-aligned in 9 characters: 1234567 us gives "
    // 1234.6". The negative widths left-align the side name in 5 characters and the direction in
    // 8.
    QString Line = QStringLiteral("%1 ms  %2 %3  %4  %5")
                       .arg(static_cast<double>(F.Time_Us) / 1000.0, 9, 'f', 1)
                       .arg(Side_Name(F.Side), -5)
                       .arg(Direction_Name(F.Dir), -8)
                       .arg(Raw_Text(F), Meaning_Text(F));
    // Only chunks that are not whole frames carry a bracketed check name.
    if (F.Kind != Line_Chunk::Kind::Frame)
        Line += QStringLiteral("  [%1]").arg(Check_Name(F));
    // A negative latency means none was measured; 2500 us prints as "  (2.5 ms)".
    if (F.Latency_Us >= 0)
        Line += QStringLiteral("  (%1 ms)").arg(static_cast<double>(F.Latency_Us) / 1000.0, 0, 'f', 1);
    return Line;
}

void Print_Summary(QTextStream& Out, const Link_Summary& S, const Shared_State& State) {
    const Link_Counts& C = S.Counts;
    // A listen run sends no requests, so the counts, exceptions and altered lines are left out;
    // latency and verdict are printed for every mode.
    if (S.Plan.Mode != Link_Mode::Listen) {
        Out << Counts_Words(C, State) << '\n';
        QStringList Exceptions;
        for (const auto& [Code, Count] : C.Exceptions)
            Exceptions.append(QStringLiteral("%1 x %2").arg(Count).arg(Exception_Name(Code)));
        if (!Exceptions.isEmpty())
            Out << "exceptions: " << Exceptions.join(QStringLiteral(", ")) << '\n';
        // The altered line appears only when at least one of the four counters is non-zero.
        if (C.Request_Altered + C.Answer_Altered + C.Malformed + C.Read_Back_Differs > 0)
            Out << "requests altered " << C.Request_Altered << ", answers altered " << C.Answer_Altered
                << ", malformed " << C.Malformed << ", read back differs " << C.Read_Back_Differs << '\n';
    }
    if (const QString Latency = Latency_Words(C, State); !Latency.isEmpty())
        Out << Latency << '\n';
    Out << Verdict_Words(S, State) << '\n';
    for (const QString& Cause : Cause_Words(S, State))
        Out << "  " << Terminal_Text(Cause) << '\n';
}

} // namespace

// linktest CONFIG --port DEV [--loop-port DEV2 | --listen [--side rtu|ascii]] [--slave N] [--function F]
// [--start A] [--count C] [--polls N] [--timeout MS] [--interval MS] [--seconds S] [--json] [--force-port]:
// the converter tested on the line with the configuration's settings; the run is kept in its history.
int Run_Linktest(Cli_Context& Context) {
    Link_Plan Plan;
    // Without options the test reads 10 holding registers from address 0.
    Plan.Request = {Modbus_Function::Read_Holding_Registers, 0, 10, {}};
    int Seconds = 0;
    // Each entry writes straight into Plan or Seconds; --seconds runs up to 604800, one week.
    const QList<Number_Option> Numbers = {
        {"slave", 0, 255, &Plan.Slave},
        {"function", 0, 255, &Plan.Request.Function},
        {"start", 0, 65535, &Plan.Request.Start},
        {"count", 0, 65536, &Plan.Request.Count},
        {"polls", 0, 100000000, &Plan.Polls},
        {"timeout", 1, 600000, &Plan.Timeout_Ms},
        {"interval", 0, 600000, &Plan.Interval_Ms},
        {"seconds", 1, 86400 * 7, &Seconds},
    };
    // The checks are chained on Problem.isEmpty(), so only the first usage problem is reported.
    QString Problem = Read_Options(Context, Numbers);
    if (Problem.isEmpty() && !Context.Is_Set("port"))
        Problem = QStringLiteral("--port DEV is missing");
    if (Problem.isEmpty() && Context.Is_Set("listen") && Context.Is_Set("loop-port"))
        Problem = QStringLiteral("--listen and --loop-port exclude each other");
    if (Problem.isEmpty() && Context.Is_Set("side") && !Context.Is_Set("listen"))
        Problem = QStringLiteral(
            "--side goes with --listen: a poll or a loop takes the sides from the configuration");
    // Lower-cased first, so "RTU" and "Ascii" are accepted too.
    const QString Side_Text = Context.Value("side").toLower();
    if (Problem.isEmpty() && Context.Is_Set("side") && Side_Text != u"rtu" && Side_Text != u"ascii")
        Problem = QStringLiteral("--side takes rtu or ascii, not \"%1\"").arg(Context.Value("side"));
    if (!Problem.isEmpty()) {
        Context.Problem() << Problem << '\n';
        return Usage_Error(Context);
    }
    const std::optional<Par_Gen> Set = Load_Config(Context, Context.Args.first());
    if (!Set)
        return Exit_Failed;
    // Both sides' line settings are needed even in listen mode, since the listened side's line
    // comes from them.
    Result<Converter_Sides> Sides = Sides_Of(*Set);
    if (!Sides) {
        Context.Problem() << "the link test needs the line settings of both sides: " << Sides.Error() << '\n';
        return Exit_Failed;
    }
    Plan.Sides = *Sides;
    // A single write carries one value: its count needs no saying.
    if (!Context.Is_Set("count") && Max_Count(Plan.Request.Function) == 1)
        Plan.Request.Count = 1;
    Plan.Port = Context.Value("port");
    Plan.Loop_Port = Context.Value("loop-port");
    // Listen wins over loop, and poll is the default; the two cannot both be set, because of the
    // check above.
    Plan.Mode = Context.Is_Set("listen")      ? Link_Mode::Listen
                : Context.Is_Set("loop-port") ? Link_Mode::Loop
                                              : Link_Mode::Poll;
    // Without --side, a listen follows the configuration's slave side.
    Plan.Listen_Side = !Context.Is_Set("side") ? Plan.Sides.Slave_Side
                       : Side_Text == u"rtu"   ? Modbus_Side::RTU
                                               : Modbus_Side::ASCII;
    // A second round of checks on the complete plan, run once the sides are known; it is still
    // reported as a usage error.
    if (const QString Wrong = Plan_Problem(Plan); !Wrong.isEmpty()) {
        Context.Problem() << Wrong << '\n';
        return Usage_Error(Context);
    }

    // A failed comparison is only a warning; the test still runs.
    const Change_Summary Changes =
        Changes_Since_Success(Context.State.Project_Path, Context.State.ParGen_File, Context.State);
    if (!Changes.Error_Text.isEmpty())
        Context.Problem() << "the parameters could not be compared with the last successful update: "
                          << Terminal_Text(Changes.Error_Text) << '\n';
    // The changed fields are listed only when a successful update exists to compare with; they go
    // to Err without failing the command.
    if (Changes.Has_Success && !Changes.Lines.isEmpty()) {
        QStringList Fields;
        for (const Diff_Line& Line : Changes.Lines)
            Fields.append(Diff_Text(Line));
        Context.Err << Context.State.Text(Msg_Changed_Since_Update) << Fields.join(QStringLiteral("; "))
                    << '\n';
    }
    // A port another program holds would mix that program's frames with the test's.
    const std::unique_ptr<Port_Probe> Probe = Make_Port_Probe();
    // Loop_Port is empty outside loop mode and is skipped.
    for (const QString& Name : {Plan.Port, Plan.Loop_Port}) {
        if (Name.isEmpty())
            continue;
        const Port_Status Seen = Probe->Status_Of(Name.toStdString());
        // Only a Busy port is refused; every other state lets the test go on.
        if (Seen.Port_State == Port_Status::State::Busy && !Context.Is_Set("force-port")) {
            Context.Problem() << "the port " << Name << " is " << Port_State_Words(Seen, Context.State)
                              << "; --force-port tests on it all the same\n";
            return Exit_Failed;
        }
    }

    // A write function is warned about but not refused; listen mode sends nothing, so it gets no
    // warning.
    if (Plan.Mode != Link_Mode::Listen && Is_Write_Function(Plan.Request.Function))
        Context.Problem() << "function " << Plan.Request.Function << " writes test values into "
                          << Plan.Request.Count
                          << (Is_Bit_Function(Plan.Request.Function) ? " coils" : " registers")
                          << " from address " << Plan.Request.Start << " of slave " << Plan.Slave
                          << ", which keep them after the test\n";
    // The files as they are now: what the run tests, whatever changes during it.
    const Result<Config_Files> Tested = Read_Config_Files(Context.State.Project_Path, false);
    // The files are read before Start, so the record names what was tested even if they change
    // during the run.
    if (!Tested) {
        Context.Problem() << Terminal_Text(Tested.Error()) << '\n';
        return Exit_Failed;
    }
    const bool As_Json = Context.Is_Set("json");
    Link_Test Test(Plan);
    // The lambdas capture Context and As_Json by reference; both outlive the connections, which
    // end with Test when the function returns.
    QObject::connect(&Test, &Link_Test::Frame_Seen, &Test, [&](const Link_Frame& Frame) {
        if (!As_Json)
            Context.Out << Terminal_Text(Frame_Line(Frame)) << '\n';
    });
    QObject::connect(&Test, &Link_Test::No_Answer, &Test, [&](qint64 Time_Us, int Timeout_Ms) {
        if (!As_Json)
            Context.Out << QStringLiteral("%1 ms  no answer within %2 ms\n")
                               .arg(static_cast<double>(Time_Us) / 1000.0, 9, 'f', 1)
                               .arg(Timeout_Ms);
    });
    // Queued, so quit reaches the application through the event loop rather than being called from
    // within the signal's emitter.
    QObject::connect(&Test, &Link_Test::Finished, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // A failed start returns before the event loop runs, and no history record is written.
    if (const Status Started = Test.Start(); !Started) {
        Context.Problem() << Terminal_Text(Started.Error()) << '\n';
        return Exit_Failed;
    }
    // The header is printed after a successful start and only in text mode.
    if (!As_Json) {
        QString Header = QStringLiteral("%1 on %2 (%3, %4)")
                             .arg(Mode_Name(Plan.Mode), Plan.Port, Side_Name(Plan.Port_Side()),
                                  Line_Text(Plan.Sides.Line(Plan.Port_Side())));
        if (Plan.Mode == Link_Mode::Loop)
            Header += QStringLiteral(" and %1 (%2, %3)")
                          .arg(Plan.Loop_Port, Side_Name(Plan.Sides.Master_Side),
                               Line_Text(Plan.Sides.Line(Plan.Sides.Master_Side)));
        if (Plan.Mode != Link_Mode::Listen)
            Header += QStringLiteral(", slave %1, answer time-out %2 ms")
                          .arg(Plan.Slave)
                          .arg(Plan.Response_Timeout_Ms());
        Context.Out << Terminal_Text(Header) << '\n';
    }
    // Flushed so the header appears before exec blocks.
    Context.Out.flush();
    // Ctrl+C or a listen without end stops the run; what was counted is kept.
    Stop_Requests Requests;
    QTimer Look;
    // Take is polled every 100 ms; any non-zero count of requests stops the test.
    QObject::connect(&Look, &QTimer::timeout, &Test, [&] {
        if (Requests.Take() != 0)
            Test.Stop();
    });
    Look.start(100);
    // With Seconds left at 0 there is no time limit.
    if (Seconds > 0)
        QTimer::singleShot(std::chrono::seconds(Seconds), &Test, &Link_Test::Stop);
    // Blocks until Finished posts quit.
    QCoreApplication::exec();
    Look.stop();

    const Link_Summary& Summary = Test.Summary();
    const QJsonObject Record = Summary_Json(Summary, Context.State);
    // The run is recorded whether it passed or not, against the files read before it began.
    const Result<QString> Recorded = Record_Link_Test(Context.State.Project_Path, *Tested, Record);
    if (As_Json) {
        QJsonObject Document = Record;
        Document.insert(QStringLiteral("configuration"), Context.State.Project_Path);
        // "record" holds the recorded value, or an empty string when recording failed, with
        // "record_error" telling why.
        Document.insert(QStringLiteral("record"), Recorded ? *Recorded : QString());
        Document.insert(QStringLiteral("record_error"), Recorded.Error());
        Print_Json(Context, Document);
    } else {
        Print_Summary(Context.Out, Summary, Context.State);
    }
    if (!Recorded)
        Context.Problem() << "the link test could not be added to the history: "
                          << Terminal_Text(Recorded.Error()) << '\n';
    // A pass that left no evidence is no pass to report.
    return Summary.Passed() && Recorded ? Exit_Ok : Exit_Failed;
}

} // namespace vo
