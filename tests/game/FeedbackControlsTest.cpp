// The controls the feedback adds, used as the player uses them: putting a two-step item back,
// the faster-opponent switch, the sound volumes and mute, the how-to-play page and the first
// match's hints.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "game/Feedback/FirstMatchHints.h"
#include "game/Feedback/MatchRecord.h"
#include "game/GameTypes.h"
#include "game/Scripts/MusicManager.h"
#include "game/Scripts/TypeWriterEffect.h"
#include "game/ui/HowToPlayPanel.h"
#include "tests/game/FeedbackHarness.h"
#include "tests/game/ScreenTexts.h"

namespace {

using engine::Ref;
using feedback::FeedbackTest;

class FeedbackControls : public FeedbackTest {
  protected:
    // Looked up afresh at each call, so after a scene load it yields the hints object of the scene
    // now running.
    Ref<FirstMatchHints> Hints() { return runtime.world().FindObjectOfType<FirstMatchHints>(); }
    // Reads the typewriter's string rather than the label, and follows Find's result unchecked:
    // HintPanel/Text must exist under the HUD root.
    std::string HintTyped() {
        return Find("HintPanel/Text")->GetComponent<TypeWriterEffect>()->CurrentString();
    }
};

// Taking up a two-step item tells what to click next; a second click on it, or Escape, puts it
// back where it was, held and unspent.
struct PutBackCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    // The factory itself, not an item: each test makes its own item data when it runs, and none is
    // made while the tests are being registered.
    std::shared_ptr<ItemData> (*kind)();
    const char* hint;
    // True puts the item back with Escape, false with a second release on the item itself.
    bool byEscape;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PutBackCase; failures then print the case's name instead of its raw bytes.
void PrintTo(const PutBackCase& c, std::ostream* os) {
    *os << c.name;
}
class PutBackTest : public FeedbackControls, public ::testing::WithParamInterface<PutBackCase> {};

TEST_P(PutBackTest, TheHintSaysWhatToClickAndTheItemGoesBack) {
    const Ref<Item> item = Give(Player(), GetParam().kind());
    // Read before the item is taken up, so the last position check compares with the slot and not
    // with wherever the item is while in use.
    const glm::vec3 slot = item->transform().position();
    ASSERT_TRUE(Release(item));
    ASSERT_EQ(Player()->CurrentlyUsingItem(), item);
    // Tip() gives the Chinese source line whatever the language shown, so the table's hints are
    // compared with it; the translated line is checked separately after the switch to English.
    EXPECT_EQ(Tip(), GetParam().hint);
    English();
    EXPECT_TRUE(TipShown().ends_with("(Esc: put back)")) << TipShown();

    if (GetParam().byEscape) {
        PressKey(engine::Key::Escape);
    } else {
        ASSERT_TRUE(Release(item));
    }
    EXPECT_FALSE(Player()->CurrentlyUsingItem());
    EXPECT_TRUE(matchscene::Holds(Player()->ChosenItems(), item));
    EXPECT_TRUE(matchscene::Near(item->transform().position(), slot)) << "back in its slot";
    EXPECT_EQ(Tip(), "玩家回合，请选择...");
    EXPECT_EQ(State(), RoundStates::PlayersTurn);
    EXPECT_EQ(Problems(), "");
}

INSTANTIATE_TEST_SUITE_P(Items, PutBackTest,
                         ::testing::Values(PutBackCase{"DrugTestByEscape", &ItemData::DrugTest,
                                                       "点一颗糖果来检测（按Esc放回）", true},
                                           PutBackCase{"HammerByEscape", &ItemData::Hammer,
                                                       "点一颗糖果把它砸碎（按Esc放回）", true},
                                           PutBackCase{"CopyCatByEscape", &ItemData::CopyCat,
                                                       "点任意一个道具来复制（按Esc放回）", true},
                                           PutBackCase{"HammerClickedAgain", &ItemData::Hammer,
                                                       "点一颗糖果把它砸碎（按Esc放回）", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Escape while paused leaves the item in hand: the table waits with the game.
TEST_F(FeedbackControls, EscapeDuringThePauseLeavesTheItemInHand) {
    const Ref<Item> hammer = Give(Player(), ItemData::Hammer());
    ASSERT_TRUE(Release(hammer));
    Tap("SettingBtn");
    PressKey(engine::Key::Escape);
    EXPECT_EQ(Player()->CurrentlyUsingItem(), hammer);
    // The same key works once the pause is over, which shows that the pause held it back and that
    // the item was still in use.
    Tap("SettingPanel/BackGameBtn");
    PressKey(engine::Key::Escape);
    EXPECT_FALSE(Player()->CurrentlyUsingItem());
}

// The opponent's turn from its start to the player's next, in real (unscaled) seconds: the
// opponent is made to know one candy safe, so it takes that one either way.
double OpponentsTurnSeconds(FeedbackControls& t, bool fast) {
    // The button toggles, so this turns the speed-up on only if the stored setting was off before
    // the call.
    if (fast) {
        t.Tap("SettingBtn");
        t.Tap("SettingPanel/FastBtn");
        t.Tap("SettingPanel/BackGameBtn");
    }
    t.Enemy()->AddKnownSafePill(t.OnePill("薄荷糖", false, false));
    // EXPECT rather than ASSERT throughout, because GoogleTest's ASSERT macros return without a
    // value and cannot be used in a function that returns a double.
    EXPECT_TRUE(t.Release(t.PillsOf("薄荷糖", false, false).back()));
    EXPECT_GT(t.TimeWhen([&] { return t.State() == RoundStates::EnemysTurn; }, 10.0), 0.0);
    // Scaled time would hide the speed-up: 8 s of game time at scale 2 pass in 4 s of unscaled
    // time.
    const double start = t.runtime.time().unscaledTime;
    EXPECT_GT(t.TimeWhen([&] { return t.State() == RoundStates::PlayersTurn; }, 60.0), 0.0);
    return t.runtime.time().unscaledTime - start;
}

// The normal turn has to be measured first: the switch is stored in the settings, and the second
// measurement leaves it on.
TEST_F(FeedbackControls, TheFasterOpponentSwitchHalvesTheOpponentsTurnAndIsStored) {
    const double normal = OpponentsTurnSeconds(*this, false);
    EXPECT_GT(normal, 4.0) << "the think, the swallow and its effect";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the player's turn at its own pace";
    EXPECT_EQ(Find("SettingPanel/FastBtn/Label")->GetComponent<engine::Text>()->text,
              "对手加速：关");

    NewMatch();
    const double fast = OpponentsTurnSeconds(*this, true);
    EXPECT_EQ(runtime.settings().GetInt("fastOpponent"), 1);
    EXPECT_EQ(Find("SettingPanel/FastBtn/Label")->GetComponent<engine::Text>()->text,
              "对手加速：开");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "back to normal in the player's turn";
    // Compared as a ratio, so the turn's own length may change freely: a normal turn of 8 s allows
    // a fast one from 3.76 to 4.24 s.
    EXPECT_NEAR(fast / normal, 0.5, 0.03) << normal << " s against " << fast << " s";
    EXPECT_EQ(Problems(), "");
}

TEST_F(FeedbackControls, ThePauseDuringAFastTurnHoldsItAndResumesItFast) {
    Tap("SettingBtn");
    Tap("SettingPanel/FastBtn");
    Tap("SettingPanel/BackGameBtn");
    PlayerSwallows(OnePill("薄荷糖", false, false));
    // PlayerSwallows returns as soon as the state leaves the player's turn; one more frame runs
    // before the scale is read.
    runtime.Step();
    EXPECT_EQ(engine::Time::timeScale(), 2.0f);
    Tap("SettingBtn");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Tap("SettingPanel/BackGameBtn");
    // Resuming has to restore the scale that held before the pause, here 2, not a fixed 1.
    EXPECT_EQ(engine::Time::timeScale(), 2.0f);
    // Back to the title in that turn: the title runs at the normal pace.
    Tap("SettingBtn");
    // Leaves while paused in a fast turn, so neither the pause's 0 nor the turn's 2 may carry over
    // into the title.
    Tap("SettingPanel/BackMainBtn");
    runtime.Step();
    EXPECT_EQ(runtime.activeSceneName(), "TitleScene");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(FeedbackControls, VolumesAndMuteChangeWhatIsHeardAndAreStored) {
    Tap("SettingBtn");
    // Each press moves the level by ten points, so two take the music from 100 to 80.
    Tap("SettingPanel/MusicRow/Minus");
    Tap("SettingPanel/MusicRow/Minus");
    for (int press = 0; press < 12; ++press)
        Tap("SettingPanel/EffectsRow/Minus");  // held at 0
    // One press up from the floor must give 10. Had the twelve presses gone on counting below
    // zero, from 100 to -20, this would give -10.
    Tap("SettingPanel/EffectsRow/Plus");
    EXPECT_EQ(Find("SettingPanel/MusicRow/Value")->GetComponent<engine::Text>()->text, "80%");
    EXPECT_EQ(Find("SettingPanel/EffectsRow/Value")->GetComponent<engine::Text>()->text, "10%");
    EXPECT_EQ(runtime.settings().GetInt("musicVolume"), 80);
    EXPECT_EQ(runtime.settings().GetInt("effectsVolume"), 10);
    // Settings hold whole percents, while the mixer's levels are fractions: 80 is heard as 0.8.
    EXPECT_FLOAT_EQ(engine::Audio::Levels().music, 0.8f);
    EXPECT_FLOAT_EQ(engine::Audio::Levels().effects, 0.1f);

    // A drone is music: it sounds at the music's level.
    const auto& audio = *runtime.FindService<engine::AudioService>();
    const auto drone = MusicManager::Instance()->RisingDroneSoundInstance()->audioSource();
    // The gain is the source's own volume times its group's level: a drone at 0.5 would come out
    // at 0.4.
    EXPECT_FLOAT_EQ(audio.GainOf(*drone), drone->volume() * 0.8f);

    Tap("SettingPanel/MuteBtn");
    EXPECT_EQ(Find("SettingPanel/MuteBtn/Label")->GetComponent<engine::Text>()->text, "静音：开");
    EXPECT_TRUE(engine::Audio::Levels().muted);
    EXPECT_EQ(audio.GainOf(*drone), 0.0f);
    Tap("SettingPanel/MuteBtn");
    EXPECT_FALSE(engine::Audio::Levels().muted);
    EXPECT_EQ(Problems(), "");
}

TEST(FeedbackSettings, StoredLevelsHoldFromTheStartAndHostileOnesReadSensibly) {
    const auto folder = std::filesystem::temp_directory_path() / "sugarduel-feedback-levels";
    // Clears what an earlier run may have left, since a failed ASSERT below returns before the
    // last clean-up.
    std::filesystem::remove_all(folder);
    struct Case {
        int music, effects, mute;
        float heardMusic, heardEffects;
        bool muted;
    };
    // The second case goes out of range on purpose: -40 is held at 0, 900 at full level, and a
    // mute of 7 counts as on. The third, unmuted, also shows that nothing lingers from the muted
    // runs before it.
    for (const Case& c : {Case{30, 70, 1, 0.3f, 0.7f, true}, Case{-40, 900, 7, 0.0f, 1.0f, true},
                          Case{100, 0, 0, 1.0f, 0.0f, false}}) {
        {
            // The inner scope destroys this store before the runtime starts on the same folder, so
            // the two never have it open together.
            engine::SettingsStore store(folder);
            store.SetInt("musicVolume", c.music);
            store.SetInt("effectsVolume", c.effects);
            store.SetInt("mute", c.mute);
        }
        auto options = testsupport::QuietOptions(SUGARDUEL_CONTENT_DIR, 1);
        options.dataDir = folder;
        engine::Runtime runtime(options);
        game::RegisterGameTypes(runtime);
        ASSERT_TRUE(runtime.Boot(game::kFirstScene));
        EXPECT_FLOAT_EQ(engine::Audio::Levels().music, c.heardMusic);
        EXPECT_FLOAT_EQ(engine::Audio::Levels().effects, c.heardEffects);
        EXPECT_EQ(engine::Audio::Levels().muted, c.muted);
    }
    std::filesystem::remove_all(folder);
}

TEST_F(FeedbackControls, HowToPlayOpensFromThePauseAndFromTheTitle) {
    Tap("SettingBtn");
    Tap("SettingPanel/HowToBtn");
    const auto page = runtime.world().FindObjectOfType<HowToPlayPanel>();
    ASSERT_TRUE(page->IsOpen());
    // Opening the page must not end the pause beneath it.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "still paused";
    English();
    const std::string body = Find("HowToPlay/Page/Window/Body")->GetComponent<engine::Text>()->text;
    EXPECT_TRUE(body.starts_with("Take turns: pick a candy and eat it")) << body;
    EXPECT_FALSE(testsupport::HasChinese(body));
    Tap("HowToPlay/Page/Window/CloseBtn");
    EXPECT_FALSE(page->IsOpen());
    EXPECT_TRUE(Find("SettingPanel")->activeSelf()) << "back on the pause panel";

    Tap("SettingPanel/BackMainBtn");
    runtime.RunFrames(2);
    ASSERT_EQ(runtime.activeSceneName(), "TitleScene");
    // The title's controls hang under the root "Canvas", not under the "HUD" that Tap searches by
    // default.
    Tap("HowToBtn", "Canvas");
    // Fetched again because the title scene has its own page; the earlier reference belongs to the
    // match scene.
    const auto titlePage = runtime.world().FindObjectOfType<HowToPlayPanel>();
    EXPECT_TRUE(titlePage->IsOpen());
    Tap("HowToPlay/Page/Window/CloseBtn", "Canvas");
    EXPECT_FALSE(titlePage->IsOpen());
    EXPECT_EQ(Problems(), "");
}

// A first match: each hint when it is needed, each once; typed in the language of the moment.
TEST_F(FeedbackControls, TheFirstMatchsHintsComeEachOnceAtTheirMoment) {
    const auto hints = Hints();
    using Hint = FirstMatchHints::Hint;
    // The fixture has already opened the boxes and reached the player's turn, so two hints have
    // come before the test's first line.
    EXPECT_TRUE(hints->WasShown(Hint::OpenBoxes)) << "at the set-up";
    EXPECT_TRUE(hints->WasShown(Hint::ChooseCandy)) << "at the first turn";
    EXPECT_FALSE(hints->WasShown(Hint::Sweetness));
    runtime.RunFor(0.1);
    EXPECT_TRUE(Find("HintPanel")->activeSelf());
    runtime.RunFor(3.0);
    EXPECT_EQ(HintTyped(), FirstMatchHints::Text(Hint::ChooseCandy));

    PlayerSwallows(OnePill("薄荷糖", false, false));
    EXPECT_TRUE(hints->WasShown(Hint::Sweetness)) << "the player's sweetness fell";
    English();
    runtime.RunFor(3.0);
    EXPECT_EQ(HintTyped(), "Tip: when sweetness runs out you lose 1 health, then it refills.");

    // Counted before the next turn starts, so an equal count afterwards rules out both a repeated
    // hint and a new one.
    const int shown = hints->TimesShown();
    UntilPlayersTurn();
    // Waits a hint's full showing time, so that even one shown just before has left the panel.
    runtime.RunFor(FirstMatchHints::kShownSeconds);
    EXPECT_EQ(hints->TimesShown(), shown) << "the second turn brings no hint again";
    EXPECT_FALSE(Find("HintPanel")->activeSelf()) << "and the last one has gone";
}

// A hint types 33 letters a second; its typewriter taps no more than 10 times a second, so the
// reveal patters instead of buzzing, and the whole hint still gets its taps.
TEST_F(FeedbackControls, AHintsTypewriterTapsAtMostTenTimesASecond) {
    std::vector<double> taps;
    std::set<int> seen;
    // Swallowed, the mint lowers the sweetness, which brings its hint, typed out.
    ASSERT_TRUE(Release(OnePill("薄荷糖", false, false)));
    const double start = Now();
    while (Now() < start + 6.0) {
        for (const auto& source : engine::Audio::PlayingSources()) {
            // A tap goes on sounding over several frames; the set of instance ids lets each source
            // count once, at the frame where it is first seen.
            if (source->gameObject().name() == "SoundEffect_Typing" &&
                seen.insert(source->GetInstanceID()).second)
                taps.push_back(Now());
        }
        runtime.Step();
    }
    ASSERT_TRUE(Hints()->WasShown(FirstMatchHints::Hint::Sweetness));
    // Chinese characters take three bytes each in UTF-8, so a text of 90 bytes counts as 30
    // letters. This holds only while the text is the Chinese one.
    const std::size_t letters =
        std::string(FirstMatchHints::Text(FirstMatchHints::Hint::Sweetness)).size() / 3;
    ASSERT_GE(taps.size(), 5u) << "the reveal is heard";
    // At 33 letters and at most 10 taps a second, a tap covers more than three letters: 30 letters
    // allow at most 11 taps.
    EXPECT_LE(taps.size(), letters / 3 + 1) << "not a tap a letter";
    // Starts at the second tap, as each is compared with the one before; the millisecond allows
    // for rounding in the clock.
    for (std::size_t i = 1; i < taps.size(); ++i)
        EXPECT_GE(taps[i] - taps[i - 1], 0.1 - 1e-3) << "tap " << i;
}

TEST_F(FeedbackControls, AfterAFinishedMatchNoHintsShow) {
    // The L key used below to lose health is a debug key, so it has to be allowed first.
    game::AllowDebugKeys(runtime);
    for (int loss = 0; loss < 4; ++loss) {
        PressKey(engine::Key::L);
        runtime.RunFor(2.0);
    }
    ASSERT_GT(TimeWhen([&] { return runtime.activeSceneName() == "EndScene"; }), 0.0);
    EXPECT_EQ(MatchRecord::MatchesFinished(), 1);

    Tap("PlayAgainBtn", "Canvas");
    runtime.RunFrames(2);
    ASSERT_EQ(runtime.activeSceneName(), "MainScene") << "straight into a new match";
    runtime.RunFor(2.0);
    // In a first match the set-up alone brings a hint, so a count of zero at this point shows that
    // the finished match silenced them.
    EXPECT_EQ(Hints()->TimesShown(), 0);
    EXPECT_FALSE(Find("HintPanel")->activeSelf());
}

}  // namespace
