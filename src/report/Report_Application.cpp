#include "Report_Application.h"

#include <QGuiApplication>

namespace vo {

namespace {

QtMessageHandler Previous_Handler = nullptr;

// Qt says on standard error that it made its own runtime folder when the session has none (a
// shell over ssh, a service): nothing the user can act on, and it reads like a failed report.
void Drop_Runtime_Folder_Note(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
    if (Type == QtWarningMsg && Message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    Previous_Handler(Type, Context, Message);
}

} // namespace

std::unique_ptr<QCoreApplication> Make_Report_Application(int& argc, char** argv) {
    // The report needs fonts, not a display: a machine without one must still print it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Previous_Handler = qInstallMessageHandler(Drop_Runtime_Folder_Note);
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace vo
