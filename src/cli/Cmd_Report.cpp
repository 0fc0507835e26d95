/*
 * Writes the report through a separate writer program found next to this executable. The command
 * checks that -o was given and that the writer exists, flushes its own output, and then runs the
 * writer with the language, output file and configuration. The writer's output goes straight to
 * this program's, and its exit code becomes the command's.
 */
#include "Cli_Main.h"
#include "platform/Process_Runner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace vo {

namespace {

// The report is laid out by Qt Gui, which this program does not load: vo40913-report, beside it,
// writes it with the same arguments, its output going straight to this program's.
int Run_Report(Cli_Context& Context) {
    // This is checked before the writer is looked for, so a missing -o is reported as a usage
    // error even when the writer is absent.
    if (!Context.Is_Set("output")) {
        Context.Problem() << "the report needs -o FILE.pdf\n";
        return Usage_Error(Context);
    }
    const QString Writer_Path =
        QDir(QCoreApplication::applicationDirPath())
            .filePath(QStringLiteral("vo40913-report") + QLatin1String(Program_Suffix()));
    if (!QFileInfo(Writer_Path).isFile()) {
        Context.Problem() << "the report is not available: the program that writes it, \""
                          << QDir::toNativeSeparators(Writer_Path)
                          << "\", is missing (a build without Qt Gui has none)\n";
        return Exit_Failed;
    }
    // Both processes write to the same streams, so anything still buffered here must come out
    // before the writer's lines.
    Context.Out.flush();
    Context.Err.flush();
    QProcess Writer;
    Writer.setProcessChannelMode(QProcess::ForwardedChannels);
    Writer.start(Writer_Path,
                 {QStringLiteral("--language"), Context.State.Language_Name, QStringLiteral("report"),
                  QStringLiteral("-o"), Context.Value("output"), QStringLiteral("--"), Context.Args.first()});
    // -1 waits with no time limit. Only a crash or a failure to start lands here; a normal exit
    // with a nonzero code is passed on below.
    if (!Writer.waitForFinished(-1) || Writer.exitStatus() != QProcess::NormalExit) {
        Context.Problem() << "the program that writes the report, \"" << QDir::toNativeSeparators(Writer_Path)
                          << "\", failed: " << Writer.errorString() << '\n';
        return Exit_Failed;
    }
    return Writer.exitCode();
}

} // namespace

const Cli_Command& Report_Command() {
    static const Cli_Command Command{
        .Name = QStringLiteral("report"),
        .Usage = QStringLiteral("report CONFIG -o FILE.pdf"),
        .Summary =
            QStringLiteral("write the commissioning report of a configuration as a PDF, in the language of "
                           "--language"),
        .Options = {QCommandLineOption({QStringLiteral("o"), QStringLiteral("output")},
                                       QStringLiteral("the PDF file to write"), QStringLiteral("FILE.pdf"))},
        .Arguments = {QStringLiteral("CONFIG")},
        .Examples = {QStringLiteral("report \"Plant 1\" -o Plant1.pdf"),
                     QStringLiteral("--language Deutsch report \"Plant 1\" -o Anlage1.pdf")},
        .Run = Run_Report,
    };
    return Command;
}

} // namespace vo
