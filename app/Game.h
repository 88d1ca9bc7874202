#pragma once
// Starting and running the game from a parsed command line.
#include <ostream>

#include "app/CommandLine.h"

namespace app {

// Runs until the game quits or a limit of the command line is reached; the process exit code.
int RunGame(const CommandLine& commandLine, std::ostream& out);

}  // namespace app
