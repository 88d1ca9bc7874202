#pragma once
// Starting and running the game from a parsed command line.
#include <ostream>

#include "app/CommandLine.h"
#include "app/GameWindow.h"

namespace app {

// Runs until the game quits or a limit of the command line is reached; the process exit code.
// Without --headless the frames run in the window the factory makes (none: headless anyway).
int RunGame(const CommandLine& commandLine, std::ostream& out,
            const GameWindowFactory& makeWindow = {});

}  // namespace app
