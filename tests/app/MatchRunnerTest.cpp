// --matches: whole matches on the authored content, played by the bot, summed up in one JSON
// line; a match that does not end is reported, not waited out.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/MatchRunner.h"
#include "app/PlayerBot.h"
#include "engine/Engine.h"
#include "game/GameTypes.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

engine::RuntimeOptions MatchOptions() {
    return testsupport::QuietOptions(SUGARDUEL_CONTENT_DIR, 4);
}

TEST(MatchRunner, WholeMatchesEndAndAreSummedUpInOneJsonLine) {
    engine::Runtime runtime(MatchOptions());
    game::RegisterGameTypes(runtime);
    runtime.AddService(std::make_unique<app::PlayerBot>(runtime, 4));
    ASSERT_TRUE(runtime.Boot("MainScene"));

    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(app::RunMatches(runtime, 2, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    const std::string line = out.str();
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.find('\n'), line.size() - 1);  // one line
    const auto summary = nlohmann::json::parse(line);
    EXPECT_EQ(summary.at("matches"), 2);
    EXPECT_EQ(summary.at("player_wins").get<int>() + summary.at("enemy_wins").get<int>(), 2);
    EXPECT_GE(summary.at("rounds").get<int>(), 2);  // every match has a first round
    EXPECT_GT(summary.at("game_seconds").get<double>(), 0.0);
    EXPECT_GT(summary.at("wall_seconds").get<double>(), 0.0);
    // The start's pass through the notice is no match: each counted one ended in the end scene.
    EXPECT_EQ(runtime.log().Count(engine::LogLevel::Info, "加载结束场景"), 2u);
    EXPECT_EQ(runtime.activeSceneName(), "TitleScene");  // the loop closes on the title
}

// Whole matches write far more lines than the log keeps; what it keeps stays within its history
// and the counts by level go on.
TEST(MatchRunner, TheLogKeepsABoundedHistoryOverWholeMatches) {
    engine::RuntimeOptions options = MatchOptions();
    options.logHistory = 50;
    engine::Runtime runtime(options);
    game::RegisterGameTypes(runtime);
    runtime.AddService(std::make_unique<app::PlayerBot>(runtime, 4));
    ASSERT_TRUE(runtime.Boot("MainScene"));

    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(app::RunMatches(runtime, 1, out, err), 0) << err.str();
    EXPECT_EQ(runtime.log().Lines().size(), 50u);
    EXPECT_GT(runtime.log().Written(engine::LogLevel::Info), 150u);
    EXPECT_EQ(runtime.log().Written(engine::LogLevel::Error), 0u);
}

TEST(MatchRunner, AMatchThatDoesNotEndInTimeIsReportedWithItsState) {
    engine::Runtime runtime(MatchOptions());
    game::RegisterGameTypes(runtime);
    // No bot: the start stops on the title, and once in the match nobody opens the boxes.
    ASSERT_TRUE(runtime.Boot(game::kFirstScene));
    ASSERT_TRUE(runtime.RunUntil([&] { return runtime.activeSceneName() == "TitleScene"; }, 30.0));
    runtime.RequestSceneLoad("MainScene");
    runtime.Step();

    std::ostringstream out;
    std::ostringstream err;
    EXPECT_NE(app::RunMatches(runtime, 1, out, err, 5.0), 0);
    EXPECT_NE(err.str().find("match 1 did not end"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("round state SetUp"), std::string::npos) << err.str();
    EXPECT_EQ(nlohmann::json::parse(out.str()).at("matches"), 0);
}

// What the debug keys do, until the unit's last health point goes.
engine::Routine TakeEveryHealthPoint(engine::Ref<Unit> unit) {
    while (unit)
        co_await unit->UpdateHealth(-1);
}

TEST(MatchRunner, TheWinnerIsTheSideWhoseOpponentLostItsLastHealthPoint) {
    for (const bool enemyDies : {true, false}) {
        SCOPED_TRACE(enemyDies ? "the enemy dies" : "the player dies");
        engine::Runtime runtime(MatchOptions());
        game::RegisterGameTypes(runtime);
        ASSERT_TRUE(runtime.Boot(game::kFirstScene));
        ASSERT_TRUE(
            runtime.RunUntil([&] { return runtime.activeSceneName() == "TitleScene"; }, 30.0));
        runtime.RequestSceneLoad("MainScene");
        runtime.Step();
        const auto units = UnitManager::Instance();
        const auto loser = enemyDies ? units->EnemyUnit() : units->PlayerUnit();
        loser->StartRoutine(TakeEveryHealthPoint(loser));

        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(app::RunMatches(runtime, 1, out, err, 120.0), 0) << err.str();
        const auto summary = nlohmann::json::parse(out.str());
        EXPECT_EQ(summary.at("player_wins"), enemyDies ? 1 : 0);
        EXPECT_EQ(summary.at("enemy_wins"), enemyDies ? 0 : 1);
    }
}

TEST(MatchRunner, TheSummaryNamesItsFields) {
    app::MatchTally tally;
    tally.matches = 3;
    tally.playerWins = 1;
    tally.enemyWins = 2;
    tally.rounds = 7;
    tally.gameSeconds = 12.5;
    tally.wallSeconds = 0.25;
    EXPECT_EQ(app::ToJson(tally),
              "{\"matches\":3,\"player_wins\":1,\"enemy_wins\":2,\"rounds\":7,"
              "\"game_seconds\":12.500,\"wall_seconds\":0.250}");
}

}  // namespace
