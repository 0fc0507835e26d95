#include "Cli_Config.h"
#include "Commands.h"
#include "Commissioning_Report.h"

#include <QDir>

namespace vo {

// report CONFIG -o FILE.pdf in the program that lays the report out.
int Run_Write_Report(Cli_Context& Context) {
    if (!Open_Config(Context, Context.Args.first()))
        return Exit_Failed;
    const QString Pdf = Context.Value("output");
    if (const Status Written = Write_Report(Context.State, Pdf); !Written) {
        Context.Err << Context.State.Text(Msg_Report_Not_Written) << Written.Error() << '\n';
        return Exit_Failed;
    }
    Context.Out << QDir::toNativeSeparators(Pdf) << '\n';
    return Exit_Ok;
}

} // namespace vo
