#pragma once
// Turns the window's SDL events into the engine's input: the mouse and the first finger on a
// touch screen both drive the one pointer (in screen pixels, origin bottom-left), the keys the
// game knows drive its keys. Also applies the cursor lock and visibility the game asks for.
#include <optional>

#include <glm/vec2.hpp>

#include "engine/input/Input.h"

struct SDL_Window;
union SDL_Event;

namespace engine::frontend {

// A point in window coordinates (origin top-left, the desktop's units) as the engine's screen
// point: drawable pixels from the bottom-left, at the pixel's centre.
glm::vec2 WindowToScreen(glm::vec2 window, glm::ivec2 windowSize, glm::ivec2 drawableSize);

class InputPump {
  public:
    struct Result {
        bool quit = false;              // the window was closed
        bool toggleFullscreen = false;  // F11, or Alt+Return
    };
    // Drains the event queue into the input service (none: events are only drained).
    Result Pump(SDL_Window* window, InputService* input);
    // Mirrors the game's cursor state on the window's cursor.
    void ApplyCursor(InputService* input);

  private:
    void Handle(const SDL_Event& event, SDL_Window* window, InputService* input, Result& result);
    glm::vec2 FromWindow(SDL_Window* window, float x, float y) const;
    glm::vec2 FromTouch(SDL_Window* window, float x, float y) const;

    std::optional<long long> finger_;  // the touch that drives the pointer
    std::optional<bool> visible_;
};

}  // namespace engine::frontend
