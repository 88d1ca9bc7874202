#include "engine/frontend/Desktop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include <time.h>

#include "engine/Log.h"
#include "engine/camera/Camera.h"
#include "engine/frontend/AudioMixer.h"
#include "engine/frontend/Gl.h"
#include "engine/frontend/InputPump.h"
#include "engine/frontend/SceneRenderer.h"
#include "engine/frontend/Screenshot.h"
#include "engine/frontend/UiPainter.h"
#include "engine/input/Input.h"
#include "engine/render/RenderService.h"

namespace engine::frontend {

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kLongestStep = 0.1f;  // a stalled frame does not leap the game ahead
constexpr float kNoticeSeconds = 8.0f;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The processor time of every thread of the process so far (the software renderer's too).
double ProcessCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

void SayNoWindow(std::ostream& out, const std::string& why) {
    out << "sugarduel: cannot open a window: " << why << "\n"
        << "  To play without a window, run headless:  scripts/run --headless [--autoplay]\n"
        << "  To open the window on a virtual display: xvfb-run -a scripts/run\n";
}

// The glyphs of every authored text, so the usual ones are baked before the first frame.
std::string ContentTexts(const std::filesystem::path& contentDir) {
    std::string texts;
    std::error_code error;
    // An error ends the walk without throwing; a missing directory gives no texts, and what was
    // gathered before a later error is kept.
    for (auto it = std::filesystem::recursive_directory_iterator(contentDir, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const auto extension = it->path().extension();
        if (!it->is_regular_file() || (extension != ".json" && extension != ".asset" &&
                                       extension != ".txt" && extension != ".csv"))
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        // Only what Latin-1 does not cover: ASCII is always baked.
        for (std::size_t i = 0; i < text.size(); ++i) {
            // In UTF-8 every byte of a character beyond ASCII is 0x80 or higher, so such
            // characters are copied whole. A run of ASCII shrinks to one space, and none is put at
            // the start: "Größe" gives "öß ".
            if (static_cast<unsigned char>(text[i]) >= 0x80)
                texts += text[i];
            else if (!texts.empty() && texts.back() != ' ')
                texts += ' ';
        }
    }
    return texts;
}

}  // namespace

// Made only once a GL context is current. Members go in reverse order, so the textures outlive the
// scene and the UI painter that draw with them.
struct Desktop::Parts {
    GpuTextures textures;
    SceneRenderer scene;
    UiPainter ui;
    AudioMixer audio;
    InputPump input;
};

Desktop::Desktop(DesktopOptions options) : options_(std::move(options)) {}

Desktop::~Desktop() {
    parts_.reset();  // GL objects go while their context is current
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(window_);
    // The pointers are not cleared above, so they still tell whether there was anything to shut
    // down. SDL goes last, after the audio device in the parts, the context and the window.
    if (window_ || context_)
        SDL_Quit();
}

// In pixels, which on a high-density display are more than the window's own units; zero by zero
// without a window.
glm::ivec2 Desktop::drawableSize() const {
    int width = 0, height = 0;
    if (window_)
        SDL_GL_GetDrawableSize(window_, &width, &height);
    return {width, height};
}

bool Desktop::Open(Runtime& runtime, std::ostream& out) {
    opened_ = Clock::now();
    if (options_.frameTimes) {
        frameTimes_.open(*options_.frameTimes, std::ios::trunc);
        if (!frameTimes_) {
            out << "sugarduel: --frame-times: cannot write " << options_.frameTimes->string()
                << "\n";
            return false;
        }
        frameTimes_ << "# frame start_s step_ms draw_ms present_ms total_ms cpu_ms\n";
    }
    if (!HasDisplay()) {
        SayNoWindow(out, "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        SayNoWindow(out, std::string("SDL could not start its video: ") + SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options_.size.x, options_.size.y, flags);
    if (!window_) {
        SayNoWindow(out, std::string("SDL could not make the window: ") + SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        SayNoWindow(out, std::string("no OpenGL ES 3.0 context: ") + SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
#ifndef __EMSCRIPTEN__
    SDL_GL_SetSwapInterval(1);  // a virtual display has none; frames are then paced by the clock
#endif
    SDL_StopTextInput();
    SDL_SetWindowMinimumSize(window_, 320, 180);

    parts_ = std::make_unique<Parts>();
    std::string warning;
    if (!parts_->ui.Init(options_.font,
                         ContentTexts(runtime.options().contentDir) + options_.glyphs, warning)) {
        SayNoWindow(out, warning);
        return false;
    }
    if (!warning.empty())
        Log::Warning("ui: " + warning);

    const glm::ivec2 drawable = drawableSize();
    runtime.screen().width = drawable.x;
    runtime.screen().height = drawable.y;
    lastFrame_ = Clock::now();
    return true;
}

void Desktop::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    // The desktop kind of fullscreen keeps the display's mode and only covers the screen.
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Desktop::Frame(Runtime& runtime) {
    const Clock::time_point start = Clock::now();
    if (frames_ == 0 && frameTimes_.is_open())
        lastCpu_ = ProcessCpuMilliseconds();
    InputService* input = runtime.FindService<InputService>();
    const InputPump::Result events = parts_->input.Pump(window_, input);
    if (events.quit)
        return false;
    if (events.toggleFullscreen)
        ToggleFullscreen();
    // Sound starts once the first two pictures are up, so neither a slow audio server nor
    // opening the device delays them (a run of two frames opens none).
    if (frames_ == 2 && !audioTried_) {
        audioTried_ = true;
        std::string error;
        if (!parts_->audio.Open(error))
            Log::Warning("no sound: " + error);
    }

    const glm::ivec2 drawable = drawableSize();
    runtime.screen().width = std::max(drawable.x, 1);
    runtime.screen().height = std::max(drawable.y, 1);
    const float delta =
        frames_ == 0 || options_.fixedStep
            ? runtime.options().frameDelta
            : std::clamp(
                  static_cast<float>(std::chrono::duration<double>(start - lastFrame_).count()),
                  0.0f, kLongestStep);
    lastFrame_ = start;
    runtime.Step(delta);
    const Clock::time_point stepped = Clock::now();

    parts_->input.ApplyCursor(runtime.FindService<InputService>());
    parts_->audio.Update(runtime);
    Draw(runtime, delta);
    const Clock::time_point drawn = Clock::now();
    SDL_GL_SwapWindow(window_);
    const Clock::time_point presented = Clock::now();

    const FrameTime took{Milliseconds(stepped - start), Milliseconds(drawn - stepped),
                         Milliseconds(presented - drawn)};
    recent_.Add(std::chrono::duration<double>(start - opened_).count(), took);
    if (frameTimes_.is_open()) {
        const double cpu = ProcessCpuMilliseconds();
        char line[128];
        std::snprintf(line, sizeof line, "%lld %.4f %.3f %.3f %.3f %.3f %.3f\n",
                      static_cast<long long>(frames_),
                      std::chrono::duration<double>(start - opened_).count(), took.step, took.draw,
                      took.present, took.total(), cpu - lastCpu_);
        frameTimes_ << line;
        lastCpu_ = cpu;
    }
    if (++frames_ % 600 == 0) {
        parts_->scene.Sweep();
        parts_->textures.Sweep();
    }
    // Without vsync (a virtual display) a frame still takes no less than the display's. The
    // browser calls each frame when it wants the next picture: waiting there only stalls it.
#ifndef __EMSCRIPTEN__
    if (!options_.fixedStep) {
        SDL_DisplayMode mode{};
        const int refresh = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0
                                ? mode.refresh_rate
                                : 60;
        std::this_thread::sleep_until(start + std::chrono::microseconds(1000000 / refresh - 500));
    }
#endif
    return true;
}

// Shared by Frame and Finish. The scene goes first and the UI over it. The draw count is stored in
// between, so the overlay shows this picture's count beside the times of earlier frames.
void Desktop::Draw(Runtime& runtime, float deltaTime) {
    const glm::ivec2 size = drawableSize();
    const Ref<Camera> camera = Camera::main();
    parts_->scene.Draw(runtime.FindService<RenderService>(), camera.TryGet(), size,
                       parts_->textures);
    lastDraws_ = parts_->scene.lastDrawCount();
    parts_->ui.Draw(runtime, size, deltaTime, options_.overlay ? OverlayLine() : std::string(),
                    SettingsNotice(runtime, deltaTime), parts_->textures);
}

std::string Desktop::SettingsNotice(Runtime& runtime, float deltaTime) {
    const SettingsStore& settings = runtime.settings();
    // A change in the count, not in the text, brings up a notice, so the same problem happening
    // again shows for the full time once more.
    if (settings.problemCount() != settingsProblemsSeen_) {
        settingsProblemsSeen_ = settings.problemCount();
        notice_ = options_.settingsNotice ? options_.settingsNotice(runtime, settings.problem())
                                          : std::string();
        noticeLeft_ = kNoticeSeconds;
    }
    // Runs down by the frame's delta, so it must be called once per picture; the delta of 0 from
    // Finish leaves it as it was.
    noticeLeft_ = std::max(0.0f, noticeLeft_ - deltaTime);
    return noticeLeft_ > 0.0f ? notice_ : std::string();
}

std::string Desktop::OverlayLine() const {
    const FrameStats::Summary s = recent_.Summarize();
    if (s.frames == 0)
        return "frame --";
    char line[192];
    std::snprintf(line, sizeof line,
                  "%.1f ms mean  %.1f p95  %.1f max (%.0f s)  |  step %.1f  draw %.1f  "
                  "present %.1f  |  %d draws",
                  s.mean.total(), s.p95, s.max, std::max(1.0, std::round(s.seconds)), s.mean.step,
                  s.mean.draw, s.mean.present, lastDraws_);
    return line;
}

bool Desktop::Finish(Runtime& runtime, std::ostream& out) {
    bool ok = true;
    if (options_.screenshot && parts_) {
        // The state the last frame showed, drawn again into the back buffer and read back.
        Draw(runtime, 0.0f);
        std::string error;
        if (WriteScreenshot(*options_.screenshot, drawableSize(), error)) {
            out << "sugarduel: wrote " << options_.screenshot->string() << "\n";
        } else {
            out << "sugarduel: no screenshot: " << error << "\n";
            ok = false;
        }
    }
    const FrameStats::Summary last = recent_.Summarize();
    if ((options_.overlay || frameTimes_.is_open()) && last.frames > 0) {
        char line[192];
        std::snprintf(line, sizeof line,
                      "sugarduel: frame %.2f ms mean, p95 %.2f ms, max %.2f ms over the last %zu "
                      "frames (step %.2f, draw %.2f, present %.2f)\n",
                      last.mean.total(), last.p95, last.max, last.frames, last.mean.step,
                      last.mean.draw, last.mean.present);
        out << line;
    }
    if (frameTimes_.is_open()) {
        frameTimes_.close();
        if (!frameTimes_) {
            out << "sugarduel: --frame-times: writing " << options_.frameTimes->string()
                << " failed\n";
            ok = false;
        }
    }
    if (parts_) {
        parts_->scene.Sweep();
        parts_->textures.Sweep();
    }
    return ok;
}

}  // namespace engine::frontend
