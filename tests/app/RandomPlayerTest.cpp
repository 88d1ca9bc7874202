// The random player over the whole scene loop, and the rules it is held to.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/MatchInvariants.h"
#include "tests/game/MatchSceneHarness.h"

namespace {

using engine::Ref;

// A few seeds of random play from the first scene on: every rule holds on every frame.
TEST(RandomPlayer, PlaysTheWholeLoopWithoutBreakingARule) {
    // Each seed plays in its own pass, and SCOPED_TRACE puts the seed into a failure message, so
    // the run that broke can be repeated alone.
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        app::CommandLine line;
        line.headless = true;
        line.monkey = true;
        line.seed = seed;
        line.frames = 20000;  // about five and a half minutes of play
        // The seed is part of the directory name, and the directory is emptied before the run, so
        // nothing saved by another seed or an earlier run can change how this one starts.
        line.dataDir = std::filesystem::temp_directory_path() /
                       ("sugarduel-random-player-" + std::to_string(seed));
        std::filesystem::remove_all(*line.dataDir);
        std::ostringstream out;
        EXPECT_EQ(app::RunGame(line, out), 0) << out.str();
    }
}

// The rules catch what they are there for: each case breaks one on the match scene.
struct BrokenRule {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing: they reach the
    // scene only through the fixture passed to them.
    void (*breakIt)(matchscene::MatchSceneTest&);
    // Part of the expected report. The test searches for it inside the whole text, so the report
    // may say more around it.
    const char* report;
};
// GoogleTest finds this by its name and parameter type when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const BrokenRule& rule, std::ostream* os) {
    *os << rule.name;
}

// The scene fixture already brings the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in a second base.
class MatchRulesTest : public matchscene::MatchSceneTest,
                       public ::testing::WithParamInterface<BrokenRule> {};

TEST_P(MatchRulesTest, ABrokenRuleIsReported) {
    app::MatchInvariants rules(runtime);
    // The untouched scene has to pass first, otherwise the report below could come from something
    // other than the break.
    ASSERT_EQ(rules.Check(), std::nullopt);
    GetParam().breakIt(*this);
    runtime.Step();
    const auto report = rules.Check();
    ASSERT_TRUE(report);
    EXPECT_NE(report->find(GetParam().report), std::string::npos) << *report;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, MatchRulesTest,
    ::testing::Values(BrokenRule{"TwoCandiesAtOnce",
                                 [](matchscene::MatchSceneTest& t) {
                                     // Both routines start before the next frame, so the two
                                     // swallows overlap. The scene must have at least two pills
                                     // laid out, as the index runs over 0 and 1.
                                     for (std::size_t i = 0; i < 2; ++i) {
                                         const Ref<Pill> pill = t.Pills()->CurrentPills()[i];
                                         pill->StartRoutine(pill->ChoosePillRoutine());
                                     }
                                 },
                                 "2 candies are being swallowed at once"},
                      BrokenRule{"AnItemUsedThatWasNeverHeld",
                                 [](matchscene::MatchSceneTest& t) {
                                     // The item is made straight from its prefab and told its
                                     // unit, but is not put into a slot, so using it is what
                                     // breaks the rule.
                                     const Ref<Item> item =
                                         engine::Instantiate(ItemData::Vaccine()->itemObject);
                                     item->SetUpUnit(t.Player());
                                     t.runtime.Step();
                                     t.Items()->StartRoutine(t.Items()->UseItem(item));
                                 },
                                 "an item was used that was not held"},
                      BrokenRule{"AnErrorLine",
                                 [](matchscene::MatchSceneTest&) { engine::Log::Error("broken"); },
                                 "an error line was written: broken"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
