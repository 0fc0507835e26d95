#include "Report_Application.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

namespace vo {

namespace {

QtMessageHandler Previous_Handler = nullptr;

// Qt says on standard error that it made its own runtime folder when the session has none (a
// shell over ssh, a service): nothing the user can act on, and it reads like a failed report.
// A platform plugin that cannot be loaded ends the program in Qt itself, with its words in the
// debug output only on Windows: said here, as a failure of the report.
void Report_Message(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
    if (Type == QtWarningMsg && Message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (Type == QtFatalMsg) {
        std::fprintf(stderr, "vo40913-cli: the report cannot be made: %s\n",
                     Message.toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    Previous_Handler(Type, Context, Message);
}

} // namespace

std::unique_ptr<QCoreApplication> Make_Report_Application(int& argc, char** argv) {
    // The report needs fonts, not a display: a machine without one must still print it. Windows
    // packages carry the minimal platform, which finds the system's fonts when asked to.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
#ifdef Q_OS_WIN
        qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
#else
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    Previous_Handler = qInstallMessageHandler(Report_Message);
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace vo
