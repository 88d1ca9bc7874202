#include "app/Game.h"

#include <chrono>
#include <iostream>
#include <thread>

#include <unistd.h>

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

engine::RuntimeOptions OptionsFrom(const CommandLine& commandLine) {
    engine::RuntimeOptions options;
    options.contentDir = commandLine.contentDir.value_or(SUGARDUEL_CONTENT_DIR);
    options.dataDir = commandLine.dataDir.value_or(engine::SettingsStore::DefaultDirectory());
    options.seed = commandLine.seed;
    return options;
}

bool LimitReached(const CommandLine& commandLine, const engine::Runtime& runtime) {
    const auto& time = runtime.time();
    if (commandLine.frames && time.frameCount >= *commandLine.frames)
        return true;
    if (commandLine.quitAfter && time.time + engine::kTimeTolerance >= *commandLine.quitAfter)
        return true;
    return false;
}

}  // namespace

int RunGame(const CommandLine& commandLine, std::ostream& out,
            const GameWindowFactory& makeWindow) {
    // Whole matches for their summary run as fast as they can, each in a runtime of its own,
    // with nothing to show: on a terminal their progress, elsewhere their log.
    if (commandLine.matches) {
        const bool terminal = ::isatty(STDERR_FILENO) == 1;
        return RunMatchBatch(commandLine, out, std::cerr, {terminal, !terminal});
    }

    engine::Runtime runtime(OptionsFrom(commandLine));
    game::RegisterGameTypes(runtime);

    const bool windowed = !commandLine.headless;
    std::unique_ptr<GameWindow> window;
    if (windowed && makeWindow) {
        window = makeWindow(commandLine);
        if (!window->Open(runtime, out))
            return 1;
    } else if (windowed) {
        out << "sugarduel: this build has no window; running headless\n";
    }
    const bool limited = commandLine.frames || commandLine.quitAfter;
    if (!limited && !window)
        out << "sugarduel: running in real time until the game quits (Ctrl+C stops it)\n";

    if (commandLine.debugKeys)
        game::AllowDebugKeys(runtime);
    if (commandLine.traceSounds)
        runtime.AddService(std::make_unique<SoundTrace>(runtime));
    if (commandLine.autoplay) {
        runtime.AddService(std::make_unique<PlayerBot>(runtime, commandLine.seed.value_or(1)));
    }
    RandomPlayWatch randomPlay;
    std::optional<MatchInvariants> invariants;
    if (commandLine.monkey) {
        auto monkey = std::make_unique<MonkeyPlayer>(runtime, commandLine.seed.value_or(1));
        randomPlay.player = monkey.get();
        runtime.AddService(std::move(monkey));
        randomPlay.invariants = &invariants.emplace(runtime);
    }

    const std::string firstScene = commandLine.scene.value_or(game::kFirstScene);
    if (!runtime.Boot(firstScene))
        return 1;
    // The bridge comes with the first scene and is read from the first frame on.
    if (commandLine.channel && !UseChannel(*commandLine.channel))
        out << "sugarduel: --channel: the first scene has no host bridge\n";
    if (commandLine.rewards && !OfferRewards(runtime))
        out << "sugarduel: --rewards: the first scene has no host bridge\n";

    // With a limit the frames run as fast as they can; without one they keep to the clock.
    const auto frame = std::chrono::duration<double>(runtime.options().frameDelta);
    auto next = std::chrono::steady_clock::now();
    while (!runtime.quitRequested() && !LimitReached(commandLine, runtime)) {
        if (window) {
            if (!window->Frame(runtime))
                break;
        } else {
            runtime.Step();
        }
        if (invariants) {
            if (const auto broken = invariants->Check()) {
                ReportBrokenRule(runtime, *broken, std::cerr);
                return 5;
            }
        }
        if (!window && !limited) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame);
            std::this_thread::sleep_until(next);
        }
    }
    if (window && !window->Finish(runtime, out))
        return 1;
    return 0;
}

}  // namespace app
