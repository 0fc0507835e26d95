#pragma once

#include "Cli_Context.h"
#include "update/Device_Type.h"
#include "update/Update_Steps.h"

#include <QCommandLineOption>
#include <QList>
#include <chrono>
#include <optional>

namespace vo {

// What the update command was asked to do.
struct Update_Request {
    QString Config;
    // Form_Serial with --port, Form_Ethernet with --ip.
    Update_Mode Form_Type = Form_Serial;
    // The port device or the address text, exactly as given.
    QString Target;
    Update_Choice Choice;
    std::chrono::milliseconds Wait_Limit{0};
    // Start the updater on a port that another program holds.
    bool Force_Port = false;
    // The updater's output passed on to ours as it comes, besides being kept for the history.
    bool Echo_Output = true;
};

// How an update through the command line ended: its exit status, and whether a request to stop
// this process came while the updater ran.
struct Update_Run {
    int Status = Exit_Failed;
    bool Interrupted = false;
    // Interrupted, the status the update would have had: an updater that ended with 0 after the
    // request may have written the device whole.
    int Status_Unless_Interrupted = Exit_Failed;
};

// The request from update's parsed arguments: CONFIG, --port DEVICE or --ip A.B.C.D, --option 0|1|2,
// --no-read-back, --wait-limit SECONDS and --force-port. A usage error: the reason and the usage line
// on standard error, and nothing.
std::optional<Update_Request> Parse_Update_Args(Cli_Context& Context);

// The choices of a request from --option, --no-read-back, --wait-limit and --force-port; false
// after a usage error, told as Parse_Update_Args tells it.
bool Parse_Update_Choices(Cli_Context& Context, Update_Request& Request);

// The options of the update's choices, as update and fleet update take them.
QList<QCommandLineOption> Update_Choice_Options();

// Opens the request's configuration and updates it as the update dialog does: the parameters saved,
// the images built and checked, every check before the launch, the updater watched to its end and
// recorded. Exit_Usage, with the reason told, when the request's mode is not the configuration's.
Update_Run Update_Configuration(Cli_Context& Context, const Update_Request& Request);

} // namespace vo
