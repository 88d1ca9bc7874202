// What the player sees of an action beside the tip line: a hit's flash, shake and icon pulses,
// a gain's glow, the death's fade, the vaccine's marks, the hover light only on what a click
// would act on now, and the opponent's thinking.
#include <gtest/gtest.h>

#include <functional>

#include "engine/camera/CameraBrain.h"
#include "game/Feedback/HoverHighlighter.h"
#include "game/Feedback/IconPulse.h"
#include "game/Feedback/ThinkingIndicator.h"
#include "game/Feedback/VaccineMarker.h"
#include "game/Scripts/HealthIcon.h"
#include "game/Scripts/PostProcessingManager.h"
#include "tests/game/FeedbackHarness.h"

namespace {

using engine::Ref;
using feedback::FeedbackTest;

// Plays a real match scene frame by frame and checks that each change in health, vaccine, hover or
// turn shows on screen and goes away again. A test causes the change by releasing a candy or an
// item, pointing at an object or pressing a key, waits with TimeWhen for the game to reach that
// moment, and then reads the effect. The effects are short, so sampling has to follow the wait
// directly. The helpers look their objects up on each call and hold no state of their own.
class FeedbackScreen : public FeedbackTest {
  protected:
    Ref<PostProcessingManager> Screen() { return PostProcessingManager::Instance(); }
    Ref<engine::CameraBrain> Brain() {
        return runtime.world().FindObjectOfType<engine::CameraBrain>();
    }
    // The most a reading reaches over the next seconds.
    float MostOver(double seconds, const std::function<float()>& reading) {
        // The peak starts at zero, so this suits readings that are never negative, such as alphas
        // and lengths. It steps before it reads, so the frame it is called on is not sampled. The
        // reading runs once per frame, which lets a caller gather a second peak inside it.
        float most = 0.0f;
        const double end = Now() + seconds;
        while (Now() < end) {
            runtime.Step();
            most = std::max(most, reading());
        }
        return most;
    }
    // Counts hidden parents as well, unlike activeSelf. The path must exist under the HUD, because
    // Find gives an empty Ref for an unknown path and it is dereferenced here.
    bool Shown(const char* path) { return Find(path)->activeInHierarchy(); }
};

TEST_F(FeedbackScreen, AHitFlashesTheEdgeShakesTheViewAndPulsesTheHeartThatGoes) {
    // Health starts at 4 and the hearts are indexed from 0, so the loss from 4 to 3 takes
    // hearts[3], while hearts[2] still stands and must stay still.
    const auto hearts = Player()->HealthIcons();
    ASSERT_TRUE(Release(OnePill("薄荷糖", true, false)));
    ASSERT_GT(TimeWhen([&] { return Player()->CurrentHealth() < 4; }, 10.0), 0.0);
    // The health value and the tip line are awaited separately; the tip is the later cue, and the
    // pulse is checked on the frame it appears.
    ASSERT_GT(TimeWhen([&] { return Tip() == "你失去了1点生命"; }), 0.0);
    EXPECT_TRUE(hearts[3]->GetComponent<IconPulse>()->Playing()) << "the heart that went pulses";
    EXPECT_FALSE(hearts[2]->GetComponent<IconPulse>()->Playing());

    float shake = 0.0f;
    const float edge = MostOver(0.5, [&] {
        // The shake's peak is gathered as a side effect of the edge reading, so both come from the
        // same half second. Two MostOver calls in a row would miss the shake, which may be over by
        // the second one.
        shake = std::max(shake, glm::length(Brain()->shakeOffset()));
        return Screen()->EdgeAlpha();
    });
    EXPECT_GT(edge, 0.5f);
    EXPECT_GT(shake, 0.005f) << "a slight shake";
    EXPECT_LT(shake, 0.05f);
    const auto image = Find("EdgeGlow")->GetComponent<engine::Image>();
    EXPECT_GT(image->color.r, 0.8f) << "red";

    runtime.RunFor(1.0);
    // Compared with exactly zero: the effects must end, not just become too faint to see. The same
    // holds for the shake and the pulse below.
    EXPECT_EQ(Screen()->EdgeAlpha(), 0.0f) << "and it passes";
    EXPECT_EQ(Brain()->shakeOffset(), glm::vec3(0.0f));
    EXPECT_FALSE(hearts[3]->GetComponent<IconPulse>()->Playing());
}

TEST_F(FeedbackScreen, AGainGlowsWithoutAShake) {
    // Down a point first, so the health candy gives one back.
    PlayerSwallows(OnePill("薄荷糖", true, false));
    // The next candy can only be released in the player's turn, so the opponent's whole turn has
    // to pass first.
    UntilPlayersTurn();
    ASSERT_TRUE(Release(OnePill("草莓软糖", false, true)));
    ASSERT_GT(TimeWhen([&] { return Tip() == "你恢复了1点生命"; }, 10.0), 0.0);
    float shake = 0.0f;
    const float edge = MostOver(0.6, [&] {
        shake = std::max(shake, glm::length(Brain()->shakeOffset()));
        return Screen()->EdgeAlpha();
    });
    EXPECT_GT(edge, 0.3f);
    EXPECT_GT(Find("EdgeGlow")->GetComponent<engine::Image>()->color.g, 0.8f) << "green";
    EXPECT_EQ(shake, 0.0f);
    // The gain from 3 back to 4 concerns the heart at index 3. After 0.6 s of sampling its pulse
    // may or may not have ended, so either a running pulse or a visible heart is accepted.
    EXPECT_TRUE(Player()->HealthIcons()[3]->GetComponent<IconPulse>()->Playing() ||
                Player()->HealthIcons()[3]->GetComponent<engine::Image>()->enabled());
}

// The last death reads as one: the fade begins with the fatal loss and the screen is nearly
// covered by the time the end screen comes.
class DeathFade : public FeedbackScreen, public ::testing::WithParamInterface<bool> {};

TEST_P(DeathFade, RedForThePlayerAndToDarkForTheOpponent) {
    const bool player = GetParam();
    // Without this the K and L presses below would cost no health.
    game::AllowDebugKeys(runtime);
    // Three losses take health from 4 to 1, so the fourth press is the fatal one. Each loss must
    // play out before the next press; the opponent's sequence is far longer than the player's,
    // hence 10.5 s against 2 s.
    for (int loss = 0; loss < 3; ++loss) {
        PressKey(player ? engine::Key::L : engine::Key::K);
        runtime.RunFor(player ? 2.0 : 10.5);
    }
    EXPECT_EQ(Screen()->FadeAlpha(), 0.0f) << "no fade before the last point";
    PressKey(player ? engine::Key::L : engine::Key::K);
    const double start = Now();
    ASSERT_GT(TimeWhen([&] { return Screen()->FadeAlpha() > 0.0f; }, 3.0), 0.0);
    EXPECT_EQ(Tip(), player ? "你倒下了……" : "对手倒下了！");
    float fade = 0.0f;
    glm::vec4 color{0.0f};
    // The values are read before the step, because the step may load the end scene, and the fade
    // image belongs to the match scene. What remains after the loop is the last frame the player
    // saw of the match.
    while (runtime.activeSceneName() == "MainScene" && Now() < start + 5.0) {
        fade = Screen()->FadeAlpha();
        color = Find("DeathFade")->GetComponent<engine::Image>()->color;
        runtime.Step();
    }
    // The loop also ends after five seconds without a scene change; this check tells the two ends
    // apart.
    EXPECT_EQ(runtime.activeSceneName(), "EndScene");
    EXPECT_GT(fade, 0.85f);
    if (player) {
        // A ratio tests the hue whatever the brightness: red 0.4 with green 0.1 passes, red 0.2
        // with green 0.1 does not.
        EXPECT_GT(color.r, 3.0f * color.g) << "red";
    } else {
        EXPECT_LT(color.r + color.g + color.b, 0.1f) << "dark";
    }
}

INSTANTIATE_TEST_SUITE_P(Deaths, DeathFade, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Player" : "Opponent"; });

TEST_F(FeedbackScreen, TheVaccineShowsOnTheUnitAndItsHudUntilItCancelsAChange) {
    const auto marker = Player()->gameObject().GetComponentInChildren<VaccineMarker>();
    ASSERT_TRUE(marker);
    EXPECT_FALSE(Shown("PlayerStatus/Vaccine"));
    // The glow hangs on the unit in the world, not on the HUD, so the search starts from another
    // root.
    EXPECT_FALSE(Find("VaccineMarker/Glow", "PlayerUnit")->activeSelf());

    ASSERT_TRUE(Release(Give(Player(), ItemData::Vaccine())));
    ASSERT_GT(TimeWhen([&] { return Player()->HasVaccine(); }), 0.0);
    // One more frame lets the marks follow the unit's new state.
    runtime.Step();
    EXPECT_TRUE(Shown("PlayerStatus/Vaccine"));
    EXPECT_TRUE(Find("VaccineMarker/Glow", "PlayerUnit")->activeSelf());
    EXPECT_FALSE(Shown("EnemyStatus/Vaccine")) << "the opponent holds none";

    // A killer candy goes past the vaccine; the mark stays.
    ASSERT_GT(TimeWhen([&] { return !Rounds()->AnimationPlaying(); }), 0.0);
    PlayerSwallows(OnePill("薄荷糖", true, false));
    EXPECT_TRUE(Shown("PlayerStatus/Vaccine"));
    UntilPlayersTurn();

    // A harmless mint would lower the sweetness, and that is a change the vaccine does cancel.
    ASSERT_TRUE(Release(OnePill("薄荷糖", false, false)));
    ASSERT_GT(TimeWhen([&] { return !Player()->HasVaccine(); }, 10.0), 0.0);
    runtime.Step();
    EXPECT_FALSE(Shown("PlayerStatus/Vaccine")) << "spent";
    EXPECT_FALSE(Find("VaccineMarker/Glow", "PlayerUnit")->activeSelf());
}

TEST_F(FeedbackScreen, OnlyWhatAClickWouldActOnNowLightsUp) {
    const Ref<Pill> candy = OnePill("薄荷糖", false, false);
    const Ref<Item> mine = Give(Player(), ItemData::Hammer());
    const Ref<Item> theirs = Give(Enemy(), ItemData::Skip());
    struct Case {
        const char* what;
        std::function<void()> point;
        // A function rather than a pointer, so the object is looked up after the pointer has
        // moved.
        std::function<const engine::GameObject*()> object;
        bool lit;
    };
    const Case cases[] = {
        {"a candy in the player's turn", [&] { PointAt(candy->transform().position()); },
         [&] { return &candy->gameObject(); }, true},
        {"the player's held item", [&] { PointAt(mine); }, [&] { return &mine->gameObject(); },
         true},
        {"the opponent's item", [&] { PointAt(theirs); }, [&] { return &theirs->gameObject(); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.point();
        EXPECT_EQ(Lit(*c.object()), c.lit);
    }
    // Leaving takes the light away.
    PointAt(candy->transform().position());
    // The light must be on first, or its absence after leaving would prove nothing.
    ASSERT_TRUE(Lit(candy->gameObject()));
    PointAt(glm::vec3(0.0f, 5.0f, 10.0f));
    EXPECT_FALSE(Lit(candy->gameObject()));
    EXPECT_TRUE(sounds.Heard("Hover"));

    // While a candy is being swallowed nothing on the table answers a click.
    ASSERT_TRUE(Release(candy));
    // A killer mint, so it cannot be the harmless one being swallowed.
    const Ref<Pill> other = OnePill("薄荷糖", true, false);
    PointAt(other->transform().position());
    EXPECT_FALSE(Lit(other->gameObject())) << "the animation holds the table";
    PointAt(mine);
    // The same hammer lit up in the table above, so only the running animation can explain the
    // difference.
    EXPECT_FALSE(Lit(mine->gameObject()));
    EXPECT_EQ(Problems(), "");
}

TEST_F(FeedbackScreen, ABoxLightsInTheSetUpAndAnOfferedItemWhileItCanBeTaken) {
    // The fixture starts with the boxes already opened; loading the scene again brings closed ones
    // back.
    runtime.RequestSceneLoad("MainScene");
    runtime.RunFrames(2);
    const auto box = Pills()->CurrentPillContainers().front();
    PointAt(box->transform().position());
    EXPECT_TRUE(Lit(box->gameObject())) << "a closed box opens at a click";
    // The front box is asked for anew each time, as an opened box leaves the list.
    while (!Pills()->CurrentPillContainers().empty()) {
        ASSERT_TRUE(Release(Pills()->CurrentPillContainers().front()->transform().position()));
        runtime.Step();
    }
    Settle();

    // A reward offer (the test host grants the video at once).
    Tap("RewardBtn");
    ASSERT_EQ(State(), RoundStates::rewardTime);
    Settle();
    const Ref<Item> option = Player()->ItemOptions().front();
    PointAt(option);
    EXPECT_TRUE(Lit(option->gameObject()));
    ASSERT_TRUE(Release(option));
    // The offer takes two picks. The variable option keeps the first one, which the checks below
    // follow from the offer into the player's hand.
    ASSERT_TRUE(Release(Player()->ItemOptions().front()));
    // Taken: held now, and the turn comes back only after the offer has closed.
    PointAt(option);
    EXPECT_FALSE(Lit(option->gameObject())) << "not while the offer closes";
    ASSERT_GT(TimeWhen([&] { return State() == RoundStates::PlayersTurn; }), 0.0);
    Settle();
    PointAt(option);
    EXPECT_TRUE(Lit(option->gameObject())) << "a held item in the player's turn";
}

TEST_F(FeedbackScreen, TheOpponentShowsItIsThinkingInItsTurnOnly) {
    const auto thinking = runtime.world().FindObjectOfType<ThinkingIndicator>();
    ASSERT_TRUE(thinking);
    EXPECT_FALSE(thinking->Shown());
    ASSERT_TRUE(Release(OnePill("薄荷糖", false, false)));
    ASSERT_GT(TimeWhen([&] { return State() == RoundStates::EnemysTurn; }, 10.0), 0.0);
    // Half a second into the turn, which gives the indicator time to appear but comes before the
    // opponent acts.
    runtime.RunFor(0.5);
    EXPECT_TRUE(thinking->Shown());
    EXPECT_TRUE(Shown("EnemyStatus/Thinking"));
    const auto label = Find("EnemyStatus/Thinking")->GetComponent<engine::Text>();
    // Only the start is compared, so whatever follows these words may vary from frame to frame.
    EXPECT_TRUE(label->text.starts_with("思考中"));
    // Once its candy is under way it is acting, not thinking.
    ASSERT_GT(TimeWhen([&] { return Rounds()->AnimationPlaying(); }, 10.0), 0.0);
    runtime.Step();
    EXPECT_FALSE(thinking->Shown());
    UntilPlayersTurn();
    EXPECT_FALSE(Shown("EnemyStatus/Thinking"));
}

}  // namespace
