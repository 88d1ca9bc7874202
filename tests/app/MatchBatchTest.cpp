// --matches with --jobs, --first-match and --step: every match in a runtime of its own, so the
// summary is the same however the matches are spread over workers and runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/MatchBatch.h"
#include "app/MatchProgress.h"
#include "app/MatchRecord.h"
#include "engine/ContentCache.h"

namespace {

// A folder of the running test's own: the tests of this file may run side by side.
std::filesystem::path FreshFolder(const std::string& name) {
    // Needs a running test, whose name goes into the path. An earlier folder of that name is
    // emptied, so asking twice for the same name within one test wipes what the first call's user
    // left there.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const auto folder =
        std::filesystem::temp_directory_path() / ("sugarduel-batch-" + test + "-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Match numbers run from first, so Matches(2, 2, 2) is matches 2 and 3 on two workers. Each call
// also empties the test's data folder: settings must be written after it, and a line made earlier
// in the same test shares that folder.
app::CommandLine Matches(std::int64_t count, std::int64_t first, int jobs) {
    app::CommandLine line;
    line.headless = true;
    line.autoplay = true;
    line.seed = 5;
    line.matches = count;
    line.firstMatch = first;
    line.jobs = jobs;
    line.dataDir = FreshFolder("data");
    return line;
}

struct BatchRun {
    int exitCode = 0;
    nlohmann::json summary;
    std::string err;
};

// If nothing was printed, the summary stays a null JSON value and at() on it throws, so tests that
// expect success assert the exit code first.
BatchRun RunBatch(const app::CommandLine& line) {
    std::ostringstream out, err;
    BatchRun run;
    run.exitCode = app::RunMatchBatch(line, out, err, {});
    run.err = err.str();
    if (!out.str().empty()) {
        run.summary = nlohmann::json::parse(out.str());
        run.summary.erase("wall_seconds");  // the one figure that may differ
    }
    return run;
}

TEST(MatchBatch, TheSummaryIsTheSameForAnyNumberOfWorkersAndAnySplit) {
    const BatchRun alone = RunBatch(Matches(3, 1, 1));
    ASSERT_EQ(alone.exitCode, 0) << alone.err;
    EXPECT_EQ(alone.summary.at("matches"), 3);

    const BatchRun spread = RunBatch(Matches(3, 1, 3));
    ASSERT_EQ(spread.exitCode, 0) << spread.err;
    // Compares the whole JSON object, so a field added to the summary later must not depend on the
    // number of workers either, unless RunBatch erases it as it does wall_seconds.
    EXPECT_EQ(spread.summary, alone.summary);

    // Match 1 here and matches 2 and 3 below are the same three that the run alone played, so
    // their counts must add up to its own.
    const BatchRun head = RunBatch(Matches(1, 1, 1));
    const BatchRun tail = RunBatch(Matches(2, 2, 2));
    ASSERT_EQ(head.exitCode, 0) << head.err;
    ASSERT_EQ(tail.exitCode, 0) << tail.err;
    for (const char* field : {"matches", "player_wins", "enemy_wins", "rounds"}) {
        EXPECT_EQ(head.summary.at(field).get<int>() + tail.summary.at(field).get<int>(),
                  alone.summary.at(field).get<int>())
            << field;
    }
    // Seconds are compared with room for rounding. At three decimals each of the three figures can
    // be off by 0.0005, and 3 x 0.0005 = 0.0015.
    EXPECT_NEAR(head.summary.at("game_seconds").get<double>() +
                    tail.summary.at("game_seconds").get<double>(),
                alone.summary.at("game_seconds").get<double>(), 0.0015);
}

TEST(MatchBatch, AMatchPlaysTheSameWhateverRanBeforeIt) {
    const app::CommandLine line = Matches(1, 1, 1);
    const auto scratch = FreshFolder("scratch");
    // Match 7 is played, then 8, then 7 again in the same scratch folder. Anything match 8 left
    // behind, on disk or in the process, would show as a difference between the two plays of 7.
    const app::MatchRecord first = app::PlayOneMatch(line, 5, 7, std::nullopt, scratch);
    app::PlayOneMatch(line, 5, 8, std::nullopt, scratch);
    const app::MatchRecord again = app::PlayOneMatch(line, 5, 7, std::nullopt, scratch);
    ASSERT_EQ(first.exitCode, 0) << first.report;
    EXPECT_EQ(again.tally.playerWins, first.tally.playerWins);
    EXPECT_EQ(again.tally.rounds, first.tally.rounds);
    // An exact comparison of doubles on purpose: the same match must add up the same steps in the
    // same order, not just come close.
    EXPECT_EQ(again.tally.gameSeconds, first.tally.gameSeconds);
    // The seed of a match depends on both the run's seed and the match number. Were the number
    // ignored, the matches of a batch would all be the same one.
    EXPECT_NE(app::MatchSeed(5, 7), app::MatchSeed(5, 8));
    EXPECT_NE(app::MatchSeed(5, 7), app::MatchSeed(6, 7));

    // The content read once for several matches plays them as read afresh: the match that
    // fills the cache, and one after another match used it.
    const auto content = std::make_shared<engine::ContentCache>();
    // The cache is empty here, so this match fills it. Match 8 then uses it, and warm plays from
    // content that two matches have already been through.
    const app::MatchRecord cold =
        app::PlayOneMatch(line, 5, 7, std::nullopt, scratch, false, content);
    app::PlayOneMatch(line, 5, 8, std::nullopt, scratch, false, content);
    const app::MatchRecord warm =
        app::PlayOneMatch(line, 5, 7, std::nullopt, scratch, false, content);
    for (const app::MatchRecord* cached : {&cold, &warm}) {
        ASSERT_EQ(cached->exitCode, 0) << cached->report;
        EXPECT_EQ(cached->errorLines, first.errorLines);
        EXPECT_EQ(cached->tally.playerWins, first.tally.playerWins);
        EXPECT_EQ(cached->tally.rounds, first.tally.rounds);
        EXPECT_EQ(cached->tally.gameSeconds, first.tally.gameSeconds);
    }
}

TEST(MatchBatch, TheStoredSettingsAreReadButNeverWritten) {
    app::CommandLine line = Matches(2, 1, 2);
    const std::string stored = "{\"lang\": \"en\", \"budan7\": 1}";
    // Written after Matches, which empties the folder. The temporary stream closes at the end of
    // this statement, so the text is in the file before the batch reads it.
    std::ofstream(*line.dataDir / "settings.json") << stored;
    const BatchRun run = RunBatch(line);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(*line.dataDir / "settings.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), stored);
    // settings.json is the only entry left in the data folder, so the workers put no files of
    // their own there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(*line.dataDir), {}), 1);
}

TEST(MatchBatch, AFailedMatchStopsTheRunAndSaysHowToPlayItAlone) {
    // Matches 4, 5 and 6 on two workers.
    app::CommandLine line = Matches(3, 4, 2);
    line.autoplay = false;  // nobody presses the title's start
    const BatchRun run = RunBatch(line);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("did not start within"), std::string::npos) << run.err;
    // The text looked for stops before the match number: two workers play at once, and either's
    // match may be the one reported.
    EXPECT_NE(run.err.find("to play this match alone: --seed 5 --first-match "), std::string::npos)
        << run.err;
    // A failed run still prints its summary, in which the unfinished matches are not counted.
    EXPECT_EQ(run.summary.at("matches"), 0);
}

TEST(MatchBatch, WorkersAreCappedByTheMatchesAndTheCores) {
    struct Case {
        int requested;
        std::int64_t matches;
        int cores;
        int workers;
    };
    // The expected count is the smallest of the three figures, except that a core count of 0 is
    // left out: {100, 3, 8} gives 3, while {100, 10, 0} gives 10.
    for (const Case& c : std::vector<Case>{
             {1, 10, 8, 1},
             {4, 10, 8, 4},
             {8, 10, 8, 8},
             {100, 10, 8, 8},  // more than the cores
             {1024, 2000, 15, 15},
             {100, 3, 8, 3},  // more than the matches
             {6, 1, 8, 1},
             {100, 10, 0, 10},  // cores not known: the matches cap
         }) {
        EXPECT_EQ(app::WorkersFor(c.requested, c.matches, c.cores), c.workers)
            << c.requested << " asked, " << c.matches << " matches, " << c.cores << " cores";
    }
}

TEST(MatchBatch, AskingForMoreWorkersThanCoresIsToldOnce) {
    // hardware_concurrency may return 0 when the count can't be found. With 1024 cores or more,
    // the request below would not exceed them and there would be nothing to tell.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    if (cores == 0 || cores >= 1024)
        GTEST_SKIP() << "the core count is not known";
    // One match needs just one worker, yet the note still comes: it compares the flag with the
    // cores, not with the workers that start.
    const BatchRun run = RunBatch(Matches(1, 1, 1024));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string told = "--jobs 1024: this machine has " + std::to_string(cores) + " cores";
    EXPECT_NE(run.err.find(told), std::string::npos) << run.err;
    // The first and the last place of the text are the same, so it was written once.
    EXPECT_EQ(run.err.find(told), run.err.rfind(told)) << run.err;

    const BatchRun fits = RunBatch(Matches(1, 1, 1));
    EXPECT_EQ(fits.err.find("this machine has"), std::string::npos) << fits.err;
}

// Matches that once stood still for the 30 minutes of their guard: the last candy came to rest
// behind a held item, whose box took the bot's clicks at its middle for ever.
TEST(MatchBatch, MatchesWhoseLastCandyLayBehindAnItemEnd) {
    const struct {
        std::uint32_t seed;
        std::int64_t number;
    } cases[] = {{1, 1204}, {113, 227}, {140, 180}, {149, 152}};
    app::CommandLine line = Matches(1, 1, 1);
    line.step = 0.1;
    const auto scratch = FreshFolder("scratch");
    for (const auto& c : cases) {
        SCOPED_TRACE("--seed " + std::to_string(c.seed) + " --first-match " +
                     std::to_string(c.number));
        // Seed and number are passed as arguments for each case; line keeps the values Matches
        // gave it.
        const app::MatchRecord record =
            app::PlayOneMatch(line, c.seed, c.number, std::nullopt, scratch);
        EXPECT_EQ(record.exitCode, 0) << record.report;
        // A match that did not end is not counted, so 1 here means it was played to its end.
        EXPECT_EQ(record.tally.matches, 1);
    }
}

TEST(MatchBatch, ARecordCrossesThePipeWhole) {
    app::MatchRecord record;
    // Beyond the 32-bit range, so a number narrowed on its way would come back different.
    record.number = 123456789012;
    record.exitCode = 5;
    record.tally.matches = 1;
    record.tally.playerWins = 1;
    record.tally.rounds = 4;
    record.tally.gameSeconds = 201.516667;
    record.tally.left = 2;
    record.tally.events = 987;
    record.errorLines = 3;
    record.noHostBridge = true;
    // The line break shows that the report's length comes from the header, not from the end of a
    // line.
    record.report = "sugarduel: a rule of the match broke\n  seed 9";
    const std::string bytes = app::EncodeRecord(record);
    // The header alone tells the report's size, so a reader can take that fixed part first and
    // then knows how many bytes are still to come.
    EXPECT_EQ(app::ReportSizeOf(bytes.substr(0, app::RecordHeaderSize())), record.report.size());

    app::MatchRecord back;
    ASSERT_TRUE(app::DecodeRecord(bytes, back));
    EXPECT_EQ(back.number, record.number);
    EXPECT_EQ(back.exitCode, 5);
    EXPECT_EQ(back.tally.rounds, 4);
    EXPECT_DOUBLE_EQ(back.tally.gameSeconds, 201.516667);
    EXPECT_EQ(back.tally.left, 2);
    EXPECT_EQ(back.tally.events, 987);
    // wallSeconds was not set above, so it must come back without a value above zero.
    EXPECT_FALSE(back.tally.wallSeconds > 0.0);
    EXPECT_EQ(back.errorLines, 3);
    EXPECT_TRUE(back.noHostBridge);
    EXPECT_EQ(back.report, record.report);

    // A record cut short is refused, whether just the report's last byte is lacking or nearly
    // everything is.
    EXPECT_FALSE(app::DecodeRecord(bytes.substr(0, bytes.size() - 1), back));
    EXPECT_FALSE(app::DecodeRecord(bytes.substr(0, 10), back));
}

TEST(MatchBatch, TheProgressLineSaysWhereTheRunIsAndGoesAtTheEnd) {
    app::MatchSums sums;
    sums.matches = 250;
    sums.playerWins = 61;
    sums.gameMicroseconds = 50'000'000'000;  // 50,000 s in 25 s of wall time
    // 50,000 game seconds in 25 are 2000x. 250 matches in 25 s make 10 a second, so the 750 left
    // take 75 s, shown as 1:15.
    EXPECT_EQ(app::ProgressText(sums, 1000, 25.0),
              "sugarduel: 250 of 1000 matches, 61 won by the player, 2000x real time, about "
              "1:15 left");

    std::ostringstream hidden;
    // With false nothing is written at all, neither text nor the control codes of Erase.
    app::MatchProgress quiet(hidden, false, 1000);
    quiet.Update(sums, 25.0);
    quiet.Erase();
    EXPECT_EQ(hidden.str(), "");

    std::ostringstream shown;
    app::MatchProgress progress(shown, true, 1000);
    progress.Update(sums, 25.0);
    progress.Update(sums, 25.1);  // too soon to draw again
    progress.Erase();
    // One draw and one erase; the update at 25.1 s left no trace. \r goes back to the start of the
    // line and \033[K clears from there to its end, so leftovers of a longer text vanish too.
    EXPECT_EQ(shown.str(), "\r" + app::ProgressText(sums, 1000, 25.0) + "\033[K\r\033[K");
}

}  // namespace

namespace {

// Who played, at which level and with which deals: from the stored settings, or forced by the
// command line for every match.
TEST(MatchBatch, TheSummaryNamesTheBotTheLevelAndTheDeals) {
    // An empty optional leaves the choice to the stored settings or the default. In the last case
    // easy and classic are stored, but the forced hard and varied must be named.
    const struct {
        const char* name;
        const char* stored;  // the settings file, or none
        std::optional<app::BotKind> bot;
        std::optional<MatchOptions::Difficulty> difficulty;
        std::optional<MatchOptions::Deals> deals;
        const char *expectBot, *expectDifficulty, *expectDeals;
    } cases[] = {
        {"a fresh folder: a first match", nullptr, {}, {}, {}, "basic", "normal", "classic"},
        {"stored choices after a finished match",
         R"({"difficulty": "easy", "rounds": "varied", "matchesFinished": 2})",
         app::BotKind::Expert,
         {},
         {},
         "expert",
         "easy",
         "varied"},
        {"forced over the stored ones",
         R"({"difficulty": "easy", "rounds": "classic"})",
         {},
         MatchOptions::Difficulty::Hard,
         MatchOptions::Deals::Varied,
         "basic",
         "hard",
         "varied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, which empties the data folder: the settings stored by one case
        // don't reach the next.
        app::CommandLine line = Matches(2, 1, 2);
        line.step = 0.1;
        line.bot = c.bot;
        line.difficulty = c.difficulty;
        line.deals = c.deals;
        if (c.stored)
            std::ofstream(*line.dataDir / "settings.json") << c.stored;
        const BatchRun run = RunBatch(line);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.summary.at("bot"), c.expectBot);
        EXPECT_EQ(run.summary.at("difficulty"), c.expectDifficulty);
        EXPECT_EQ(run.summary.at("deals"), c.expectDeals);
        // The details appear only when asked for; the next test sets the flag.
        EXPECT_FALSE(run.summary.contains("details"));
    }
}

// --details: how each match ended and how long it was add up to the matches, and the same
// whatever the number of workers.
TEST(MatchBatch, TheDetailsAddUpToTheMatchesWhateverTheWorkers) {
    app::CommandLine line = Matches(4, 1, 1);
    line.step = 0.1;
    line.details = true;
    line.bot = app::BotKind::Expert;
    line.deals = MatchOptions::Deals::Varied;
    const BatchRun alone = RunBatch(line);
    ASSERT_EQ(alone.exitCode, 0) << alone.err;
    // Only the worker count changes between the two runs; seed, matches and data folder stay the
    // same.
    line.jobs = 4;
    const BatchRun spread = RunBatch(line);
    ASSERT_EQ(spread.exitCode, 0) << spread.err;
    EXPECT_EQ(spread.summary, alone.summary);

    const nlohmann::json& details = alone.summary.at("details");
    const auto sum = [](const nlohmann::json& counts) {
        int total = 0;
        for (const auto& [way, count] : counts.items())
            total += count.get<int>();
        return total;
    };
    // Each match has one loser, so the ways in which the player lost add up to the enemy's wins,
    // and the other way round.
    EXPECT_EQ(sum(details.at("lost").at("player")), alone.summary.at("enemy_wins").get<int>());
    EXPECT_EQ(sum(details.at("lost").at("enemy")), alone.summary.at("player_wins").get<int>());
    int matches = 0, rounds = 0;
    const auto& byRounds = details.at("matches_by_rounds");
    for (std::size_t i = 0; i < byRounds.size(); ++i) {
        matches += byRounds[i].get<int>();
        // Entry i counts the matches that took i + 1 rounds. For example, [1, 2, 1] would be 4
        // matches and 1 + 4 + 3 = 8 rounds.
        rounds += static_cast<int>(i + 1) * byRounds[i].get<int>();
    }
    EXPECT_EQ(matches, 4);
    EXPECT_EQ(rounds, alone.summary.at("rounds").get<int>());
    for (const auto& [kind, used] : details.at("player_used").items()) {
        // The figures nest: the matches won with a kind of item can't outnumber those it was used
        // in, and each of these needs at least one such item on the player's side.
        EXPECT_LE(used.at("wins").get<int>(), used.at("matches").get<int>()) << kind;
        EXPECT_LE(used.at("matches").get<int>(),
                  details.at("items").at(kind).at("player").get<int>())
            << kind;
    }
}

}  // namespace
