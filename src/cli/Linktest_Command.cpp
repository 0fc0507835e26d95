/*
 * Declares the linktest command as data: its name, usage synopsis, summary, options, one CONFIG
 * argument and examples, with Run_Linktest as the function it runs. The option names are what
 * scripts type, so renaming one changes which command lines are accepted. Defaults such as slave
 * 1, function 3 and 10 polls appear here only in help text; whatever applies them works from the
 * parsed values.
 */
#include "Commands.h"

namespace vo {

// The link test, or where the build has no Qt SerialPort, the reason it is missing.
int Run_Linktest(Cli_Context& Context);

// Returns a function-local static, built once on first use, so every caller gets the same object.
// All_Commands keeps its address, which stays valid for the whole run.
const Cli_Command& Linktest_Command() {
    // Designated initializers must follow Cli_Command's member order. Repeats is left out, so it
    // stays false and CONFIG is taken once. Usage is free text, not built from Options, so an
    // added option must be written into both. Json_Option here makes the --json help read "print
    // the summary as it is kept in the history as one JSON document".
    static const Cli_Command Command{
        .Name = QStringLiteral("linktest"),
        .Usage =
            QStringLiteral("linktest CONFIG --port DEV [--loop-port DEV2 | --listen [--side rtu|ascii]] "
                           "[--slave N] [--function F] [--start A] [--count C] [--polls N] [--timeout MS] "
                           "[--interval MS] [--seconds S] [--json] [--force-port]"),
        .Summary =
            QStringLiteral("test the line through the converter with the configuration's settings; exit 0 "
                           "only when the link passes; the run is kept in the history"),
        .Options =
            {QCommandLineOption(
                 QStringLiteral("port"),
                 QStringLiteral("the serial port on the converter's slave side (the side the test polls)"),
                 QStringLiteral("DEV")),
             QCommandLineOption(
                 QStringLiteral("loop-port"),
                 QStringLiteral(
                     "a second port on the converter's master side, which answers as the field device"),
                 QStringLiteral("DEV2")),
             QCommandLineOption(QStringLiteral("listen"),
                                QStringLiteral("decode the line without sending, until Ctrl+C or --seconds")),
             QCommandLineOption(
                 QStringLiteral("side"),
                 QStringLiteral("the protocol to decode while listening (default: the slave side's)"),
                 QStringLiteral("rtu|ascii")),
             QCommandLineOption(QStringLiteral("slave"),
                                QStringLiteral("the slave address polled (default 1)"), QStringLiteral("N")),
             QCommandLineOption(QStringLiteral("function"),
                                QStringLiteral("the Modbus function: 1-6, 15 or 16 (default 3)"),
                                QStringLiteral("F")),
             QCommandLineOption(QStringLiteral("start"), QStringLiteral("the first address (default 0)"),
                                QStringLiteral("A")),
             QCommandLineOption(QStringLiteral("count"),
                                QStringLiteral("the number of values (default 10; 1 for a single write)"),
                                QStringLiteral("C")),
             QCommandLineOption(QStringLiteral("polls"),
                                QStringLiteral("the number of polls (default 10; 0 until Ctrl+C)"),
                                QStringLiteral("N")),
             QCommandLineOption(
                 QStringLiteral("timeout"),
                 QStringLiteral("the answer time-out in milliseconds (default: from the line settings)"),
                 QStringLiteral("MS")),
             QCommandLineOption(QStringLiteral("interval"),
                                QStringLiteral("the pause between polls in milliseconds"),
                                QStringLiteral("MS")),
             QCommandLineOption(QStringLiteral("seconds"), QStringLiteral("stop after this many seconds"),
                                QStringLiteral("S")),
             Json_Option("the summary as it is kept in the history"),
             QCommandLineOption(QStringLiteral("force-port"),
                                QStringLiteral("test on a port another program holds"))},
        .Arguments = {QStringLiteral("CONFIG")},
        .Examples = {QStringLiteral("linktest \"Plant 1\" --port /dev/ttyUSB0 --slave 5"),
                     QStringLiteral("linktest \"Plant 1\" --port /dev/ttyUSB0 --loop-port /dev/ttyUSB1"),
                     QStringLiteral("linktest \"Plant 1\" --port /dev/ttyUSB0 --listen --seconds 30")},
        .Run = Run_Linktest,
    };
    return Command;
}

} // namespace vo
