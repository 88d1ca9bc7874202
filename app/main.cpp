/*
 * Turns the command line into an exit status: 2 with the error and usage on standard error, 0 for
 * help, otherwise what RunGame returns.
 */
#include <iostream>

#include "app/CommandLine.h"
#include "app/Game.h"
#ifdef SUGARDUEL_DESKTOP
#include "app/DesktopWindow.h"
#endif

int main(int argc, char** argv) {
    const auto parsed = app::ParseCommandLine(argc, argv);
    if (!parsed.commandLine) {
        std::cerr << "sugarduel: " << parsed.error << "\n\n" << app::Usage("sugarduel");
        return 2;
    }
    if (parsed.commandLine->help) {
        std::cout << app::Usage("sugarduel");
        return 0;
    }
#ifdef SUGARDUEL_DESKTOP
    // Only this build passes RunGame a window maker.
    return app::RunGame(*parsed.commandLine, std::cout, app::MakeDesktopWindow);
#else
    return app::RunGame(*parsed.commandLine, std::cout);
#endif
}
