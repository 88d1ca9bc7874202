// Every action of the game starts its own sound, heard through the engine's list of playing
// sources: the table's actions where they happen, the controls, the music of each screen. And
// nothing of the match sounds while it is paused but the pause's own buttons.
#include <gtest/gtest.h>

#include <functional>

#include "game/Feedback/ActionSounds.h"
#include "tests/game/FeedbackHarness.h"

namespace {

using engine::Ref;
using feedback::FeedbackTest;

struct SoundCase {
    const char* clip;
    void (*act)(FeedbackTest&);
};
void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.clip;
}

void OpenABox(FeedbackTest& t) {
    t.runtime.RequestSceneLoad("MainScene");
    t.runtime.RunFrames(2);
    ASSERT_TRUE(t.Release(t.Pills()->CurrentPillContainers().front()->transform().position()));
}
void Swallow(FeedbackTest& t, const char* kind, bool killer, bool health) {
    ASSERT_TRUE(t.Release(t.OnePill(kind, killer, health)));
}
// Takes up the item, then aims it at the candy.
void Aim(FeedbackTest& t, const std::shared_ptr<ItemData>& kind, const Ref<Pill>& at) {
    ASSERT_TRUE(t.Release(t.Give(t.Player(), kind)));
    ASSERT_TRUE(t.Release(at));
}

const SoundCase kCases[] = {
    {"BoxOpen", &OpenABox},
    {"CandySpill", &OpenABox},
    {"Hover",
     [](FeedbackTest& t) { t.PointAt(t.OnePill("薄荷糖", false, false)->transform().position()); }},
    {"Swallow", [](FeedbackTest& t) { Swallow(t, "薄荷糖", false, false); }},
    {"HealthLost", [](FeedbackTest& t) { Swallow(t, "薄荷糖", true, false); }},
    {"HealthGained",
     [](FeedbackTest& t) {
         t.PlayerSwallows(t.OnePill("薄荷糖", true, false));
         t.UntilPlayersTurn();
         Swallow(t, "草莓软糖", false, true);
     }},
    {"SweetnessDown", [](FeedbackTest& t) { Swallow(t, "薄荷糖", false, false); }},
    {"SweetnessUp",
     [](FeedbackTest& t) {
         t.PlayerSwallows(t.OnePill("薄荷糖", false, false));
         t.UntilPlayersTurn();
         Swallow(t, "草莓软糖", false, false);
     }},
    {"VaccineUse",
     [](FeedbackTest& t) { ASSERT_TRUE(t.Release(t.Give(t.Player(), ItemData::Vaccine()))); }},
    {"VaccineAbsorb",
     [](FeedbackTest& t) {
         ASSERT_TRUE(t.Release(t.Give(t.Player(), ItemData::Vaccine())));
         ASSERT_GT(t.TimeWhen([&] { return !t.Rounds()->AnimationPlaying(); }), 0.0);
         Swallow(t, "薄荷糖", false, false);
     }},
    {"HammerSmash",
     [](FeedbackTest& t) { Aim(t, ItemData::Hammer(), t.OnePill("薄荷糖", false, false)); }},
    {"DrugTestSafe",
     [](FeedbackTest& t) { Aim(t, ItemData::DrugTest(), t.OnePill("薄荷糖", false, false)); }},
    {"DrugTestDeadly",
     [](FeedbackTest& t) { Aim(t, ItemData::DrugTest(), t.OnePill("薄荷糖", true, false)); }},
    {"DrugTestScan",
     [](FeedbackTest& t) {
         // The opponent tests a strawberry in its turn; its verdict is not the player's to hear.
         t.Give(t.Enemy(), ItemData::DrugTest());
         t.PlayerSwallows(t.OnePill("薄荷糖", false, false));
     }},
    {"Copy",
     [](FeedbackTest& t) {
         const Ref<Item> copyCat = t.Give(t.Player(), ItemData::CopyCat());
         const Ref<Item> model = t.Give(t.Player(), ItemData::Skip());
         ASSERT_TRUE(t.Release(copyCat));
         ASSERT_TRUE(t.Release(model));
     }},
    {"Skip", [](FeedbackTest& t) { ASSERT_TRUE(t.Release(t.Give(t.Player(), ItemData::Skip()))); }},
    {"OfferOpen", [](FeedbackTest& t) { t.Tap("RewardBtn"); }},
    {"OptionTaken",
     [](FeedbackTest& t) {
         t.Tap("RewardBtn");
         t.Settle();
         ASSERT_TRUE(t.Release(t.Player()->ItemOptions().front()));
     }},
    {"Button", [](FeedbackTest& t) { t.Tap("SettingBtn"); }},
    // Sweetness going down brings the first match's hint on it, typed out (the hint at the
    // turn's start may be typed out already, however long the candies took to settle).
    {"Typing", [](FeedbackTest& t) { Swallow(t, "薄荷糖", false, false); }},
    {"Ambience", [](FeedbackTest&) {}},
    {"TitleTheme",
     [](FeedbackTest& t) {
         t.runtime.RequestSceneLoad("TitleScene");
         t.runtime.RunFrames(2);
     }},
};

class ActionSoundTest : public FeedbackTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(ActionSoundTest, TheActionStartsItsSound) {
    sounds.heard.clear();
    GetParam().act(*this);
    EXPECT_GT(TimeWhen([&] { return sounds.Heard(GetParam().clip); }, 30.0), 0.0)
        << "heard: " << ::testing::PrintToString(sounds.heard);
    EXPECT_EQ(Problems(), "");
}

INSTANTIATE_TEST_SUITE_P(Actions, ActionSoundTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.clip); });

// A table sound plays where its action is.
TEST_F(FeedbackTest, ACandysSoundPlaysAtTheMouthThatSwallowsIt) {
    ASSERT_TRUE(Release(OnePill("薄荷糖", false, false)));
    Ref<engine::AudioSource> gulp;
    ASSERT_GT(TimeWhen([&] {
                  for (const auto& source : engine::Audio::PlayingSources()) {
                      if (source->gameObject().name() == "SoundEffect_Swallow")
                          gulp = source;
                  }
                  return static_cast<bool>(gulp);
              }),
              0.0);
    EXPECT_TRUE(
        matchscene::Near(gulp->transform().position(), Player()->GrabPosition()->position()));
    EXPECT_GT(gulp->spatialBlend(), 0.0f) << "positioned";
}

// The pause holds the match's sounds, and nothing new of the match starts while it lasts: the
// only sounds are the taps of the pause's own buttons.
TEST_F(FeedbackTest, NothingOfTheMatchSoundsDuringThePause) {
    ASSERT_TRUE(Release(OnePill("薄荷糖", false, false)));
    runtime.RunFor(0.6);  // the swallow is under way
    Tap("SettingBtn");
    runtime.RunFrames(10);  // the button's own tap has played
    sounds.heard.clear();
    runtime.RunFor(5.0);
    Tap("SettingPanel/MusicRow/Plus");
    runtime.RunFor(1.0);
    EXPECT_EQ(sounds.heard, (std::set<std::string>{"SoundEffect_Button"}));
    Tap("SettingPanel/BackGameBtn");
    runtime.RunFor(3.0);
    EXPECT_TRUE(sounds.Heard("Ambience")) << "the match goes on sounding";
    EXPECT_TRUE(sounds.Heard("SweetnessDown")) << "and the candy's effect comes after the pause";
}

// A button that loads the next scene still clicks: its tap outlives the scene that made it.
TEST_F(FeedbackTest, AButtonThatLeavesTheSceneIsStillHeard) {
    Tap("SettingBtn");
    Tap("SettingPanel/BackMainBtn");
    runtime.Step();
    ASSERT_EQ(runtime.activeSceneName(), "TitleScene");
    bool heard = false;
    for (const auto& source : engine::Audio::PlayingSources())
        heard = heard || source->gameObject().name() == "SoundEffect_Button";
    EXPECT_TRUE(heard);
    runtime.RunFor(1.0);
    for (const auto& source : runtime.FindService<engine::AudioService>()->Sources())
        EXPECT_NE(source->gameObject().name(), "SoundEffect_Button") << "let go after its end";
}

}  // namespace
