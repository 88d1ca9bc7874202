// What the tip line says once a candy's effect is known, for each kind of effect and each
// side, as the game writes it (Chinese) and as an English player reads it.
#include <gtest/gtest.h>

#include <vector>

#include "game/Feedback/FeedbackTexts.h"
#include "game/GameTypes.h"
#include "tests/game/FeedbackHarness.h"

namespace {

using engine::Ref;
using feedback::FeedbackTest;

// Each row pairs a scripted action with the line it must lead to: act drives the match through the
// fixture, chinese is the text the game writes to the tip line, and english is what is then shown.
// Since act is a plain function pointer, the outer lambdas in the table cannot capture and reach
// the match only through their argument.
struct EffectCase {
    const char* name;
    void (*act)(FeedbackTest&);
    const char* chinese;
    const char* english;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in EffectCase's namespace;
// without it a failing parameter would be printed as raw bytes.
void PrintTo(const EffectCase& c, std::ostream* os) {
    *os << c.name;
}

// The opponent is made to know the candy is safe, so its rules take it in its turn; the
// player ends its own turn on another harmless candy.
void OpponentTakes(FeedbackTest& t, const Ref<Pill>& target) {
    // A fatal assertion returns from this helper alone, so with an empty target the test still
    // goes on to wait for its text and fails there.
    ASSERT_TRUE(target);
    t.Enemy()->AddKnownSafePill(target);
    std::vector<Ref<Pill>> harmless = t.PillsOf("薄荷糖", false, false);
    for (const auto& pill : t.PillsOf("草莓软糖", false, false))
        harmless.push_back(pill);
    // The target can be in either harmless list, and the player must not swallow it. At least one
    // other harmless candy has to remain, because front() needs a non-empty vector.
    std::erase(harmless, target);
    t.PlayerSwallows(harmless.front());
}

// The two flags given to OnePill pick a candy that costs health (true, false), restores it (false,
// true) or changes sweetness alone (false, false), where mint lowers it and strawberry raises it.
const EffectCase kCases[] = {
    {"PlayerLosesHealth",
     [](FeedbackTest& t) { ASSERT_TRUE(t.Release(t.OnePill("薄荷糖", true, false))); },
     "你失去了1点生命", "You lost 1 health"},
    {"PlayerGainsHealth",
     [](FeedbackTest& t) {
         // A match starts at full health, so a point is lost first; otherwise the healing candy
         // would give the "already full" line.
         t.PlayerSwallows(t.OnePill("薄荷糖", true, false));
         t.UntilPlayersTurn();
         ASSERT_TRUE(t.Release(t.OnePill("草莓软糖", false, true)));
     },
     "你恢复了1点生命", "You got 1 health back"},
    {"PlayerHealthAlreadyFull",
     [](FeedbackTest& t) { ASSERT_TRUE(t.Release(t.OnePill("草莓软糖", false, true))); },
     "你的生命已满，没有变化", "Your health is full, no change"},
    {"PlayerSweetnessDown",
     [](FeedbackTest& t) { ASSERT_TRUE(t.Release(t.OnePill("薄荷糖", false, false))); },
     "你的甜腻值下降了1格", "Your sweetness fell by 1"},
    {"PlayerSweetnessUp",
     [](FeedbackTest& t) {
         // Sweetness also starts full, so the mint makes room for the strawberry to raise it by 1.
         t.PlayerSwallows(t.OnePill("薄荷糖", false, false));
         t.UntilPlayersTurn();
         ASSERT_TRUE(t.Release(t.OnePill("草莓软糖", false, false)));
     },
     "你的甜腻值上升了1格", "Your sweetness rose by 1"},
    {"PlayerSweetnessAlreadyFull",
     [](FeedbackTest& t) { ASSERT_TRUE(t.Release(t.OnePill("草莓软糖", false, false))); },
     "你的甜腻值已满，没有变化", "Your sweetness is full, no change"},
    {"PlayerVaccineCancels",
     [](FeedbackTest& t) {
         ASSERT_TRUE(t.Release(t.Give(t.Player(), ItemData::Vaccine())));
         // The vaccine's own animation has to end before the candy is released.
         ASSERT_GT(t.TimeWhen([&] { return !t.Rounds()->AnimationPlaying(); }), 0.0);
         ASSERT_TRUE(t.Release(t.OnePill("薄荷糖", false, false)));
     },
     "疫苗抵消了你的甜腻值变化", "Your vaccine blocked the change"},
    {"OpponentLosesHealth",
     [](FeedbackTest& t) { OpponentTakes(t, t.OnePill("草莓软糖", true, false)); },
     "对手失去了1点生命", "The opponent lost 1 health"},
    {"OpponentHealthAlreadyFull",
     [](FeedbackTest& t) { OpponentTakes(t, t.OnePill("草莓软糖", false, true)); },
     "对手的生命已满，没有变化", "Opponent's health full, no change"},
    {"OpponentSweetnessDown",
     [](FeedbackTest& t) { OpponentTakes(t, t.OnePill("薄荷糖", false, false)); },
     "对手的甜腻值下降了1格", "Opponent's sweetness fell by 1"},
    {"OpponentSweetnessAlreadyFull",
     [](FeedbackTest& t) { OpponentTakes(t, t.PillsOf("草莓软糖", false, false).back()); },
     "对手的甜腻值已满，没有变化", "Opponent's sweetness full, no change"},
    {"OpponentVaccineCancels",
     [](FeedbackTest& t) {
         // The vaccine is set directly on the opponent, so no item has to be played before the
         // candy.
         t.Enemy()->SetVaccine();
         OpponentTakes(t, t.OnePill("薄荷糖", false, false));
     },
     "疫苗抵消了对手的甜腻值变化", "Opponent's vaccine blocked the change"},
};

// FeedbackTest already brings ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring a second Test base.
class EffectTextTest : public FeedbackTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectTextTest, TheTipLineSaysWhatHappenedToWhichSide) {
    English();
    GetParam().act(*this);
    // The stored line stays Chinese even with English chosen. Polling for the exact text passes
    // over earlier lines, such as the one for the player's own candy in the opponent cases.
    ASSERT_GT(TimeWhen([&] { return Tip() == GetParam().chinese; }, 40.0), 0.0)
        << "the tip line said \"" << Tip() << "\"";
    runtime.Step();
    EXPECT_EQ(TipShown(), GetParam().english);
    EXPECT_EQ(Problems(), "");
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Effects, EffectTextTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// How a match ended, as the end screen says it, in both languages.
TEST(EndingText, EachWayAMatchEndsReadsInBothLanguages) {
    engine::Runtime runtime{testsupport::QuietOptions(SUGARDUEL_CONTENT_DIR, 1)};
    game::RegisterGameTypes(runtime);
    ASSERT_TRUE(runtime.Boot(game::kFirstScene));
    LocalizationManager& language = LocalizationManager::GetInstance();
    language.setLang(LocalizationManager::english);
    struct Case {
        bool playerWon;
        MatchEnding ending;
        const char* english;
    };
    // The text speaks of the loser, so playerWon = false gives the "You" lines.
    const Case cases[] = {
        {false, MatchEnding::KillerCandy, "You swallowed a deadly candy:\nMint"},
        {true, MatchEnding::KillerCandy, "The opponent swallowed a deadly candy:\nMint"},
        {false, MatchEnding::Sweetness, "Your sweetness ran out and took your last health point"},
        {true, MatchEnding::Sweetness,
         "The opponent's sweetness ran out and took its last health point"},
        {false, MatchEnding::Other, "You lost your last health point"},
        {true, MatchEnding::Other, "The opponent lost its last health point"},
    };
    for (const Case& c : cases) {
        // The candy's name is passed for every ending but shows up only in the KillerCandy lines,
        // where it must be translated as well: 薄荷糖 becomes Mint.
        const std::string written = FeedbackTexts::Ending(c.playerWon, c.ending, "薄荷糖");
        EXPECT_EQ(language.Translate(written), c.english) << written;
    }
    MatchFigures figures;
    figures.rounds = 12;
    // Index 0 is the player and index 1 the opponent. The two values differ, so a swap would show
    // in the text.
    figures.swallowed = {7, 6};
    figures.itemsUsed = {3, 0};
    const struct {
        MatchOptions::Difficulty difficulty;
        const char* english;
    } levels[] = {{MatchOptions::Difficulty::Easy, "Level: Easy"},
                  {MatchOptions::Difficulty::Normal, "Level: Normal"},
                  {MatchOptions::Difficulty::Hard, "Level: Hard"}};
    for (const auto& level : levels) {
        EXPECT_EQ(language.Translate(FeedbackTexts::Figures(figures, level.difficulty)),
                  std::string("Rounds played: 12\nCandies swallowed: you 7, the opponent 6\n"
                              "Items used: you 3, the opponent 0\n") +
                      level.english);
    }
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Warning, ""), 0u);
}

}  // namespace
