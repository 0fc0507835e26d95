#pragma once

#include "Commands.h"

namespace vo {

// The whole run of a command-line program over Commands: the program's options (--help,
// --version, --language NAME), then the command's, parsed from the application's arguments; the
// command run with its language loaded. Gives the exit status.
int Run_Cli(const Command_List& Commands);

// Prints the usage line of the running command on standard error; gives Exit_Usage.
int Usage_Error(Cli_Context& Context);

} // namespace vo
