#pragma once
// A window the game shows itself in. The sugarduel executable brings the desktop one
// (app/DesktopWindow.cpp, on the front-end library); tests and headless runs go without.
#include <functional>
#include <memory>
#include <ostream>

#include "app/CommandLine.h"

namespace engine {
class Runtime;
}

namespace app {

class GameWindow {
  public:
    virtual ~GameWindow() = default;
    // Before the first scene loads; false (after saying why) when there is no window to be had.
    virtual bool Open(engine::Runtime& runtime, std::ostream& out) = 0;
    // One frame: the player's input in, one step of the runtime, the picture out. False once
    // the player closed the window.
    virtual bool Frame(engine::Runtime& runtime) = 0;
    // After the last frame (the screenshot, when asked for); false when that failed.
    virtual bool Finish(engine::Runtime& runtime, std::ostream& out) = 0;
};

using GameWindowFactory = std::function<std::unique_ptr<GameWindow>(const CommandLine&)>;

}  // namespace app
