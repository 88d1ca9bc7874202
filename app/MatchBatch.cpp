#include "app/MatchBatch.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <sstream>
#include <system_error>
#include <thread>

#include "app/ChannelOverride.h"
#include "app/MatchInvariants.h"
#include "app/MatchProgress.h"
#include "app/MatchWorkers.h"
#include "app/MonkeyPlayer.h"
#include "app/PlayerBot.h"
#include "engine/ContentCache.h"
#include "engine/Runtime.h"
#include "game/DebugKeys.h"
#include "game/Feedback/MatchRecord.h"
#include "game/GameTypes.h"
#include "game/Rules/MatchOptions.h"

namespace app {

namespace {

constexpr const char* kSettingsFile = "settings.json";
constexpr int kGameQuit = 4;  // the runner's exit code when the game quit

// Each step can be undone (adding, xor with a right shift, multiplying by an odd number), so two
// different inputs never give the same result.
std::uint64_t Mix(std::uint64_t z) {
    // SplitMix64's finaliser: every bit of the input moves every bit of the output.
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// A fresh copy of the stored settings for the next match, or none at all.
std::filesystem::path SettingsFolderFor(const std::optional<std::filesystem::path>& stored,
                                        const std::filesystem::path& scratch) {
    // Returns before touching scratch, which matters because the run has no folder then and
    // scratch is a bare relative name such as worker-123.
    if (!stored)
        return {};  // kept in memory: nothing to read, nothing written
    std::error_code error;
    std::filesystem::create_directories(scratch, error);
    // An earlier match of the same worker may have saved over this file; overwriting it puts the
    // run's copy back, so one match's changes do not reach the next.
    std::filesystem::copy_file(*stored, scratch / kSettingsFile,
                               std::filesystem::copy_options::overwrite_existing, error);
    return scratch;
}

// --difficulty and --deals, into this match's copy of the settings. Forced deals play the match
// as one after the first does.
void ApplyMatchChoices(const CommandLine& commandLine, engine::SettingsStore& settings) {
    if (commandLine.difficulty)
        settings.SetString(MatchOptions::kDifficultyKey,
                           MatchOptions::Name(*commandLine.difficulty));
    if (commandLine.deals) {
        settings.SetString(MatchOptions::kRoundsKey, MatchOptions::Name(*commandLine.deals));
        if (settings.GetInt(::MatchRecord::kMatchesFinishedKey, 0) < 1)
            settings.SetInt(::MatchRecord::kMatchesFinishedKey, 1);
    }
}

// Who plays the player's side.
std::string PlayerOf(const CommandLine& commandLine) {
    if (commandLine.monkey)
        return "monkey";
    if (commandLine.autoplay)
        return Name(commandLine.bot.value_or(BotKind::Basic));
    return "none";
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::uint32_t MatchSeed(std::uint32_t seed, std::int64_t number) {
    // The seed is mixed before the number joins it. A plain seed ^ number would give 3 both for
    // seed 1 with match 2 and for seed 2 with match 1.
    const std::uint64_t mixed = Mix(Mix(seed) ^ static_cast<std::uint64_t>(number));
    // Folds the upper half into the lower, so the 32 bits kept depend on both.
    return static_cast<std::uint32_t>(mixed ^ (mixed >> 32));
}

MatchRecord PlayOneMatch(const CommandLine& commandLine, std::uint32_t seed, std::int64_t number,
                         const std::optional<std::filesystem::path>& storedSettings,
                         const std::filesystem::path& scratch, bool echoLog,
                         const std::shared_ptr<engine::ContentCache>& content) {
    MatchRecord record;
    record.number = number;
    const std::uint32_t matchSeed = MatchSeed(seed, number);

    engine::RuntimeOptions options;
    options.contentDir = commandLine.contentDir.value_or(SUGARDUEL_CONTENT_DIR);
    options.dataDir = SettingsFolderFor(storedSettings, scratch);
    options.seed = matchSeed;
    if (commandLine.step)
        options.frameDelta = static_cast<float>(*commandLine.step);
    options.echoLog = echoLog;  // kept either way: a failed match reports its last lines
    options.contentCache = content;
    engine::Runtime runtime(options);
    ApplyMatchChoices(commandLine, runtime.settings());
    game::RegisterGameTypes(runtime);
    if (commandLine.debugKeys)
        game::AllowDebugKeys(runtime);
    if (commandLine.autoplay) {
        runtime.AddService(std::make_unique<PlayerBot>(runtime, matchSeed,
                                                       commandLine.bot.value_or(BotKind::Basic)));
    }
    RandomPlayWatch randomPlay;
    std::optional<MatchInvariants> invariants;
    if (commandLine.monkey) {
        auto monkey = std::make_unique<MonkeyPlayer>(runtime, matchSeed);
        randomPlay.player = monkey.get();
        runtime.AddService(std::move(monkey));
        randomPlay.invariants = &invariants.emplace(runtime);
    }

    std::ostringstream report;
    if (!runtime.Boot(commandLine.scene.value_or(game::kFirstScene))) {
        record.exitCode = 1;
        report << "sugarduel: match " << number << ": the first scene did not load\n";
    } else {
        if (commandLine.channel)
            record.noHostBridge = !UseChannel(*commandLine.channel);
        if (commandLine.rewards)
            record.noHostBridge = !OfferRewards(runtime) || record.noHostBridge;
        record.exitCode = PlayMatches(runtime, 1, record.tally, report, kMatchTimeLimitSeconds,
                                      randomPlay, number);
        // The random player may quit the game (the title's exit control): in a run of
        // matches of their own, that match is one it left, and the next one starts afresh.
        if (record.exitCode == kGameQuit && commandLine.monkey) {
            record.exitCode = 0;
            record.tally.matches = 1;
            record.tally.left = record.tally.left.value_or(0) + 1;
            report.str("");
        }
    }
    if (record.exitCode != 0)
        report << "sugarduel: to play this match alone: --seed " << seed << " --first-match "
               << number << " --matches 1\n";
    record.errorLines = static_cast<std::int64_t>(runtime.log().Written(engine::LogLevel::Error));
    record.report = report.str();
    return record;
}

int WorkersFor(int requested, std::int64_t matches, int cores) {
    // An unknown core count (0) caps nothing.
    const std::int64_t most = cores > 0 ? std::min<std::int64_t>(matches, cores) : matches;
    return static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(requested, most)));
}

int RunMatchBatch(const CommandLine& commandLine, std::ostream& out, std::ostream& err,
                  const MatchBatchDisplay& display) {
    const auto wallStart = std::chrono::steady_clock::now();
    const std::uint32_t seed = commandLine.seed.value_or(std::random_device{}());
    const std::int64_t count = commandLine.matches.value_or(1);
    const std::int64_t first = commandLine.firstMatch.value_or(1);

    const std::filesystem::path dataDir =
        commandLine.dataDir.value_or(engine::SettingsStore::DefaultDirectory());
    std::error_code error;
    std::optional<std::filesystem::path> storedSettings;
    std::filesystem::path runFolder;
    if (std::filesystem::is_regular_file(dataDir / kSettingsFile, error)) {
        // One copy for the whole run, so a change made meanwhile reaches no match.
        runFolder = std::filesystem::temp_directory_path(error) /
                    ("sugarduel-matches-" + std::to_string(::getpid()));
        std::filesystem::create_directories(runFolder, error);
        storedSettings = runFolder / kSettingsFile;
        std::filesystem::copy_file(dataDir / kSettingsFile, *storedSettings,
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            err << "sugarduel: cannot copy " << (dataDir / kSettingsFile).string() << " ("
                << error.message() << "); the matches start from no settings\n";
            storedSettings.reset();
        }
    }

    MatchSums sums;
    std::optional<MatchRecord> failed;
    bool noBridgeTold = false;
    MatchProgress progress(err, display.progress, count);
    MatchWorkers run;
    // More workers than cores only share the cores, each holding a game's memory.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const int requested = commandLine.jobs.value_or(1);
    if (cores > 0 && requested > cores)
        err << "sugarduel: --jobs " << requested << ": this machine has " << cores
            << " cores; playing in at most " << cores << " worker processes\n";
    run.jobs = WorkersFor(requested, count, cores);
    run.firstNumber = first;
    run.count = count;
    // A worker reads the content files once for all its matches.
    const auto content = std::make_shared<engine::ContentCache>();
    run.play = [&](std::int64_t number) {
        // Each worker process has a folder of its own for its matches' settings.
        return PlayOneMatch(commandLine, seed, number, storedSettings,
                            runFolder / ("worker-" + std::to_string(::getpid())), display.echoLog,
                            content);
    };
    run.take = [&](const MatchRecord& record) {
        if (record.noHostBridge && !noBridgeTold) {
            progress.Erase();
            err << "sugarduel: --channel, --rewards: the first scene has no host bridge\n";
            noBridgeTold = true;
        }
        if (record.exitCode != 0) {
            failed = record;
            return false;
        }
        sums.Add(record);
        progress.Update(sums, SecondsSince(wallStart));
        return true;
    };
    run.waiting = [&] { progress.Update(sums, SecondsSince(wallStart)); };

    std::string fault;
    const bool played = PlayInWorkers(run, fault);
    progress.Erase();
    if (!runFolder.empty())
        std::filesystem::remove_all(runFolder, error);
    if (!played) {
        err << "sugarduel: " << fault << "\n";
        return 1;
    }
    if (failed) {
        err << failed->report;
        if (failed->exitCode == 1)
            return 1;       // nothing was played
        sums.Add(*failed);  // the time it played, and the events it sent
    }
    if (sums.errorLines > 0)
        err << "sugarduel: " << sums.errorLines << " error lines in " << sums.matchesWithErrors
            << " of the matches\n";
    MatchTally tally = sums.ToTally(SecondsSince(wallStart));
    tally.bot = PlayerOf(commandLine);
    tally.withDetails = commandLine.details;
    out << ToJson(tally) << "\n";
    return failed ? failed->exitCode : 0;
}

}  // namespace app
