// The end screen after a match played on the authored scenes: who won, how, the match's
// figures, the sting of the result, in both languages; and play again.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/Audio.h"
#include "game/Feedback/MatchRecord.h"
#include "game/Scripts/TypeWriterEffect.h"
#include "tests/game/FeedbackHarness.h"

namespace {

using engine::Ref;

class EndScreen : public feedback::FeedbackTest {
  protected:
    // The base sets up the match first; the testing keys are then allowed on that runtime.
    void SetUp() override {
        FeedbackTest::SetUp();
        game::AllowDebugKeys(runtime);
    }
    // The testing key takes a point; the last one is left for a candy.
    void TakePoints(engine::Key key, int points, double each) {
        // Runs the match for a while after each press, so the presses come one by one. In these
        // tests L takes the player's points and K the opponent's.
        for (int loss = 0; loss < points; ++loss) {
            PressKey(key);
            runtime.RunFor(each);
        }
    }
    std::string Shown(const char* path) {
        return Find(path, "Canvas")->GetComponent<engine::Text>()->text;
    }
    // Until the end screen has typed out how the match ended.
    void UntilTheEndScreenIsWritten() {
        // The ending's text belongs to the end scene, so it can only be looked up once that scene
        // is active. Typing is waited for separately, since the text is compared in full
        // afterwards.
        ASSERT_GT(TimeWhen([&] { return runtime.activeSceneName() == "EndScene"; }, 60.0), 0.0);
        const auto ending = Find("Ending", "Canvas")->GetComponent<TypeWriterEffect>();
        ASSERT_GT(TimeWhen([&] { return ending->FinishedTypeWriter(); }), 0.0);
    }
};

TEST_F(EndScreen, APlayersLossSaysWhoWonHowAndTheFigures) {
    ASSERT_TRUE(Release(Give(Player(), ItemData::Vaccine())));
    ASSERT_GT(TimeWhen([&] { return !Rounds()->AnimationPlaying(); }), 0.0);
    TakePoints(engine::Key::L, 3, 2.0);
    ASSERT_EQ(Player()->CurrentHealth(), 1);
    ASSERT_TRUE(Release(OnePill("薄荷糖", true, false)));
    UntilTheEndScreenIsWritten();

    EXPECT_EQ(Shown("Result"), "你输了");
    EXPECT_EQ(Shown("Ending"), "你吃下了一颗致命的糖果：\n薄荷糖");
    EXPECT_EQ(Shown("Figures"),
              "回合数：1\n吞下的糖果：你 1，对手 0\n使用的道具：你 1，对手 0\n难度：普通");
    EXPECT_EQ(Shown("Title"), "游戏结束") << "the screen's own title stays";
    EXPECT_TRUE(sounds.Heard("Loss"));
    EXPECT_FALSE(sounds.Heard("Win"));
    EXPECT_TRUE(runtime.world().FindObjectsOfType<MatchRecord>(true).empty()) << "shown, let go";

    English();
    EXPECT_EQ(Shown("Result"), "You lost");
    EXPECT_EQ(Shown("Figures"),
              "Rounds played: 1\nCandies swallowed: you 1, the opponent 0\n"
              "Items used: you 1, the opponent 0\nLevel: Normal");
    EXPECT_EQ(Problems(), "");
}

TEST_F(EndScreen, APlayersWinSaysWhoWonHowAndTheFigures) {
    TakePoints(engine::Key::K, 3, 10.5);
    ASSERT_EQ(Enemy()->CurrentHealth(), 1);
    // Sure of it, the opponent takes the strawberry that kills.
    Enemy()->AddKnownSafePill(OnePill("草莓软糖", true, false));
    PlayerSwallows(OnePill("薄荷糖", false, false));
    UntilTheEndScreenIsWritten();

    EXPECT_EQ(Shown("Result"), "你赢了");
    EXPECT_EQ(Shown("Ending"), "对手吃下了一颗致命的糖果：\n草莓软糖");
    EXPECT_EQ(Shown("Figures"),
              "回合数：1\n吞下的糖果：你 1，对手 1\n使用的道具：你 0，对手 0\n难度：普通");
    EXPECT_TRUE(sounds.Heard("Win"));
    EXPECT_FALSE(sounds.Heard("Loss"));
    EXPECT_EQ(MatchRecord::MatchesFinished(), 1);
    EXPECT_EQ(Problems(), "");
}

TEST_F(EndScreen, PlayAgainStartsANewMatchAndBackReturnsToTheTitle) {
    // All four points go by the key, so no candy is involved in the ending.
    TakePoints(engine::Key::L, 4, 2.0);
    UntilTheEndScreenIsWritten();
    Tap("PlayAgainBtn", "Canvas");
    runtime.RunFrames(2);
    ASSERT_EQ(runtime.activeSceneName(), "MainScene");
    EXPECT_EQ(State(), RoundStates::SetUp) << "a new match, from its first set-up";
    // Full health again shows that nothing of the lost match carries over to the player.
    EXPECT_EQ(Player()->CurrentHealth(), 4);

    TakePoints(engine::Key::L, 4, 2.0);
    UntilTheEndScreenIsWritten();
    EXPECT_EQ(Shown("Ending"), "你失去了最后一点生命") << "the testing key took the last point";
    // The count covers both matches, so it outlives the change of scene between them, unlike the
    // players' health.
    EXPECT_EQ(MatchRecord::MatchesFinished(), 2);
    Tap("BackBtn", "Canvas");
    runtime.RunFrames(2);
    EXPECT_EQ(runtime.activeSceneName(), "TitleScene");
}

// The end screen is never silent: its sting, then, rising under the sting's tail, a quiet loop
// that goes on for as long as the screen shows (the music's volume governs it).
TEST_F(EndScreen, AfterItsStingAQuietLoopPlaysForAsLongAsTheScreenShows) {
    TakePoints(engine::Key::L, 4, 2.0);
    ASSERT_GT(TimeWhen([&] { return runtime.activeSceneName() == "EndScene"; }, 60.0), 0.0);
    const double shown = Now();
    double silentSince = shown;
    double longestSilence = 0.0;
    float loopLevel = 0.0f;
    while (Now() < shown + 120.0) {
        bool sounding = false;
        for (const auto& source : engine::Audio::PlayingSources()) {
            if (source->volume() <= 0.0f)
                continue;
            sounding = true;
            if (source->gameObject().name() == "SoundEffect_EndTheme") {
                EXPECT_TRUE(source->loop);
                EXPECT_EQ(source->group, engine::AudioGroup::Music);
                loopLevel = source->volume();
            }
        }
        if (sounding)
            silentSince = Now();
        longestSilence = std::max(longestSilence, Now() - silentSince);
        runtime.Step();
    }
    EXPECT_LT(longestSilence, 0.1) << "no gap between the sting and the loop, none after";
    EXPECT_GT(loopLevel, 0.2f) << "heard";
    EXPECT_LT(loopLevel, 0.6f) << "under the screen, quietly";
    EXPECT_EQ(Problems(), "");
}

}  // namespace
