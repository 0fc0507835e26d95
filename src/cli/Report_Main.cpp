#include "Cli_Main.h"
#include "Report_Application.h"

namespace vo {
int Run_Write_Report(Cli_Context& Context);
} // namespace vo

// vo40913-report: the report command of vo40913-cli, in a program of its own because it needs
// Qt Gui's fonts and layout, which the command line does not load for its other commands.
int main(int argc, char** argv) {
    const std::unique_ptr<QCoreApplication> App = vo::Make_Report_Application(argc, argv);
    vo::Cli_Command Writer = vo::Report_Command();
    Writer.Run = vo::Run_Write_Report;
    return vo::Run_Cli({&Writer});
}
