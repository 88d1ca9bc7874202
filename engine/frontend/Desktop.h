#pragma once
// The desktop game's window: an SDL2 window with an OpenGL ES 3.0 context (vsync), the 3D
// scene from the main camera, the UI widgets over it, the mouse, touch and keys fed to the
// engine's input, and the engine's sounds on the audio device. It adds no game rule: it shows
// what the engine's models hold after each step and feeds them what the player does.
//
// Use: Open before the first scene loads (so the screen size is the window's from the start),
// then Frame once per frame until it returns false or the caller's limit is reached, then
// Finish (which writes the screenshot, when one was asked for).
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <glm/vec2.hpp>

#include "engine/Runtime.h"
#include "engine/frontend/FrameStats.h"

struct SDL_Window;

namespace engine::frontend {

struct DesktopOptions {
    glm::ivec2 size{1280, 720};  // of the window, before the desktop's scaling
    bool fullscreen = false;
    bool overlay = false;  // a line with the frame times of the last seconds
    // One line a frame: its number, when it started (seconds after Open), its step, draw,
    // present and whole time, and the processor time all threads spent meanwhile (ms).
    std::optional<std::filesystem::path> frameTimes;
    bool fixedStep = false;  // every frame steps the runtime's fixed frame time, not the clock
    std::optional<std::filesystem::path> screenshot;
    std::filesystem::path font = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    std::string glyphs;  // baked at start-up besides those of the content files
    std::string title = "Sugar Duel";
    // What the player is told, for a few seconds, when their settings could not be read or
    // saved; "" shows nothing.
    std::function<std::string(Runtime&, SettingsProblem)> settingsNotice;
};

class Desktop {
  public:
    explicit Desktop(DesktopOptions options);
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    ~Desktop();

    // False, after saying why and how to run without a window, when there is no display or
    // no OpenGL ES 3.0 (or the frame-times file cannot be written).
    bool Open(Runtime& runtime, std::ostream& out);
    // Input in, one step of the runtime, the picture out. False once the player closed the window.
    bool Frame(Runtime& runtime);
    // Writes the screenshot of the last frame when one was asked for (false when that failed),
    // prints the frame-time summary with the overlay or the frame-times file, and lets go of
    // everything the runtime owns. The window closes with the Desktop.
    bool Finish(Runtime& runtime, std::ostream& out);

    glm::ivec2 drawableSize() const;

  private:
    struct Parts;
    void Draw(Runtime& runtime, float deltaTime);
    void ToggleFullscreen();
    std::string OverlayLine() const;
    // The settings notice to show this frame, if any.
    std::string SettingsNotice(Runtime& runtime, float deltaTime);

    DesktopOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<Parts> parts_;
    bool audioTried_ = false;
    std::int64_t frames_ = 0;
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastFrame_{};

    FrameStats recent_{2.0};  // the last two seconds
    std::ofstream frameTimes_;
    double lastCpu_ = 0.0;  // the process's processor time when the last frame ended, ms
    Clock::time_point opened_{};
    int lastDraws_ = 0;
    std::uint64_t settingsProblemsSeen_ = 0;
    float noticeLeft_ = 0.0f;  // seconds
    std::string notice_;
};

}  // namespace engine::frontend
