#include "app/Game.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/WebProbe.h"
#endif

#include "app/ChannelOverride.h"
#include "app/MatchBatch.h"
#include "app/MatchInvariants.h"
#include "app/MatchRunner.h"
#include "app/MonkeyPlayer.h"
#include "app/PlayerBot.h"
#include "app/SoundTrace.h"
#include "engine/Runtime.h"
#include "game/DebugKeys.h"
#include "game/GameTypes.h"

namespace app {

namespace {

// The seed is passed on as an optional, so the runtime can tell "not given" from a seed of 0.
engine::RuntimeOptions OptionsFrom(const CommandLine& commandLine) {
    engine::RuntimeOptions options;
    options.contentDir = commandLine.contentDir.value_or(SUGARDUEL_CONTENT_DIR);
    options.dataDir = commandLine.dataDir.value_or(engine::SettingsStore::DefaultDirectory());
    options.seed = commandLine.seed;
    return options;
}

// Asked before each frame, so with --frames 60 the loop ends once frameCount is 60. When both
// limits are given, the first one reached ends the run.
bool LimitReached(const CommandLine& commandLine, const engine::Runtime& runtime) {
    const auto& time = runtime.time();
    if (commandLine.frames && time.frameCount >= *commandLine.frames)
        return true;
    // Summed frame steps can land a hair below the limit; without the tolerance that would cost
    // one more frame.
    if (commandLine.quitAfter && time.time + engine::kTimeTolerance >= *commandLine.quitAfter)
        return true;
    return false;
}

bool ErrorsGoToTerminal() {
#ifdef __EMSCRIPTEN__
    // Under Node, emscripten's own isatty says yes for every standard stream.
    return EM_ASM_INT(
               { return typeof process != 'undefined' && require('tty').isatty(2) ? 1 : 0; }) != 0;
#else
    return ::isatty(STDERR_FILENO) == 1;
#endif
}

// One run of the game with what it owns; it stays put in memory, since the services and the
// browser's frame callback hold pointers into it.
struct GameRun {
    explicit GameRun(const CommandLine& commandLine, std::ostream& out)
        : commandLine(commandLine), out(out), runtime(OptionsFrom(commandLine)) {}

    // One frame; the exit code once the run is over.
    std::optional<int> Frame() {
        if (runtime.quitRequested() || LimitReached(commandLine, runtime))
            return Finish();
        if (window) {
            if (!window->Frame(runtime))
                return Finish();
        } else {
            runtime.Step();
        }
        if (invariants) {
            if (const auto broken = invariants->Check()) {
                ReportBrokenRule(runtime, *broken, std::cerr);
                return 5;
            }
        }
        return std::nullopt;
    }

    int Finish() {
        if (window && !window->Finish(runtime, out))
            return 1;
        return 0;
    }

    const CommandLine commandLine;
    std::ostream& out;
    engine::Runtime runtime;
    std::unique_ptr<GameWindow> window;
    RandomPlayWatch randomPlay;
    std::optional<MatchInvariants> invariants;
};

#ifdef __EMSCRIPTEN__
// The browser calls the frames itself, once per picture it shows; the page's run never comes
// back here.
[[noreturn]] void HandFramesToBrowser(std::unique_ptr<GameRun> run) {
    ProbeRuntime(&run->runtime);
    emscripten_set_main_loop_arg(
        [](void* data) {
            auto* run = static_cast<GameRun*>(data);
            if (const auto code = run->Frame()) {
                emscripten_cancel_main_loop();
                run->out << "sugarduel: the game ended (" << *code << ")\n";
                // A page cannot close itself: it says the game is over.
                EM_ASM(
                    {
                        if (Module['onGameEnded'])
                            Module['onGameEnded']($0);
                    },
                    *code);
            }
        },
        run.release(), 0, true);
    std::abort();  // not reached: the call above does not return
}
#endif

}  // namespace

int RunGame(const CommandLine& commandLine, std::ostream& out,
            const GameWindowFactory& makeWindow) {
    // Whole matches for their summary run as fast as they can, each in a runtime of its own,
    // with nothing to show: on a terminal their progress, elsewhere their log.
    if (commandLine.matches) {
        const bool terminal = ErrorsGoToTerminal();
        return RunMatchBatch(commandLine, out, std::cerr, {terminal, !terminal});
    }

    auto run = std::make_unique<GameRun>(commandLine, out);
    engine::Runtime& runtime = run->runtime;
    game::RegisterGameTypes(runtime);

    const bool windowed = !commandLine.headless;
    if (windowed && makeWindow) {
        run->window = makeWindow(commandLine);
        if (!run->window->Open(runtime, out))
            return 1;
    } else if (windowed) {
        out << "sugarduel: this build has no window; running headless\n";
    }
    const bool limited = commandLine.frames || commandLine.quitAfter;
    if (!limited && !run->window)
        out << "sugarduel: running in real time until the game quits (Ctrl+C stops it)\n";

    if (commandLine.debugKeys)
        game::AllowDebugKeys(runtime);
    if (commandLine.traceSounds)
        runtime.AddService(std::make_unique<SoundTrace>(runtime));
    if (commandLine.autoplay) {
        runtime.AddService(std::make_unique<PlayerBot>(runtime, commandLine.seed.value_or(1),
                                                       commandLine.bot.value_or(BotKind::Basic)));
    }
    if (commandLine.monkey) {
        auto monkey = std::make_unique<MonkeyPlayer>(runtime, commandLine.seed.value_or(1));
        run->randomPlay.player = monkey.get();
        runtime.AddService(std::move(monkey));
        run->randomPlay.invariants = &run->invariants.emplace(runtime);
    }

    const std::string firstScene = commandLine.scene.value_or(game::kFirstScene);
    if (!runtime.Boot(firstScene))
        return 1;
    // The bridge comes with the first scene and is read from the first frame on.
    if (commandLine.channel && !UseChannel(*commandLine.channel))
        out << "sugarduel: --channel: the first scene has no host bridge\n";
    if (commandLine.rewards && !OfferRewards(runtime))
        out << "sugarduel: --rewards: the first scene has no host bridge\n";

#ifdef __EMSCRIPTEN__
    if (run->window)
        HandFramesToBrowser(std::move(run));
#endif
    // With a limit the frames run as fast as they can; without one they keep to the clock. A
    // window keeps to its display itself.
    const auto frame = std::chrono::duration<double>(runtime.options().frameDelta);
    auto next = std::chrono::steady_clock::now();
    while (true) {
        if (const auto code = run->Frame())
            return *code;
        if (!run->window && !limited) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame);
            std::this_thread::sleep_until(next);
        }
    }
}

}  // namespace app
