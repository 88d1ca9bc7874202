#pragma once
// The desktop window of the sugarduel executable, on the front-end library (engine/frontend).
#include <memory>

#include "app/GameWindow.h"

namespace app {

std::unique_ptr<GameWindow> MakeDesktopWindow(const CommandLine& commandLine);

}  // namespace app
