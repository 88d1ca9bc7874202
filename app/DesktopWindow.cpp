/*
 * Translates the parsed command line into the front-end library's options and wraps its desktop in
 * the GameWindow interface, so that the game loop can open, step and finish a window without
 * knowing the library.
 */
#include "app/DesktopWindow.h"

#include "app/SettingsNotice.h"
#include "engine/frontend/Desktop.h"

namespace app {

namespace {

// The non-ASCII characters of the game's own texts, collected from its sources at build time.
constexpr const char* kGameGlyphs =
#include "GameGlyphs.inc"
    ;

// Owns the desktop and passes each call on unchanged, results included.
class DesktopWindow final : public GameWindow {
  public:
    explicit DesktopWindow(engine::frontend::DesktopOptions options)
        : desktop_(std::move(options)) {}
    bool Open(engine::Runtime& runtime, std::ostream& out) override {
        return desktop_.Open(runtime, out);
    }
    bool Frame(engine::Runtime& runtime) override { return desktop_.Frame(runtime); }
    bool Finish(engine::Runtime& runtime, std::ostream& out) override {
        return desktop_.Finish(runtime, out);
    }

  private:
    engine::frontend::Desktop desktop_;
};

}  // namespace

std::unique_ptr<GameWindow> MakeDesktopWindow(const CommandLine& commandLine) {
    engine::frontend::DesktopOptions options;
    // Without --size the options keep the library's own default size.
    if (commandLine.windowSize)
        options.size = {commandLine.windowSize->width, commandLine.windowSize->height};
    options.fullscreen = commandLine.fullscreen;
    options.overlay = commandLine.overlay;
    options.screenshot = commandLine.screenshot;
    options.frameTimes = commandLine.frameTimes;
    // Runs with a limit are for pictures and measurements: the same frames every time.
    options.fixedStep = commandLine.frames.has_value() || commandLine.quitAfter.has_value() ||
                        commandLine.matches.has_value();
    options.glyphs = kGameGlyphs;
    // The language is looked up when the notice is needed, not here, because no runtime exists for
    // this function to ask. The lambda captures nothing, so it can outlive commandLine.
    options.settingsNotice = [](engine::Runtime& runtime, engine::SettingsProblem problem) {
        return SettingsNoticeText(problem, runtime.settings().GetString("lang"));
    };
    return std::make_unique<DesktopWindow>(std::move(options));
}

}  // namespace app
