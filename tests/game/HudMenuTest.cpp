// The in-game menu: the round tip line, the settings button and panel that pause the game, and
// the reward button, pressed through the pointer as a player would.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/RoundManager.h"
#include "game/ui/VelUIMgr.h"
#include "tests/QuietRuntimeOptions.h"
#include "tests/game/MatchSceneHarness.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

engine::RuntimeOptions Options() {
    return testsupport::QuietOptions(SUGARDUEL_TEST_FIXTURES "/game/presentation/content", 1);
}

// The match scene's menu over a table with no pills yet, every object started.
class HudWorld {
  public:
    HudWorld() {
        game::RegisterGameTypes(runtime);
        EXPECT_TRUE(runtime.Boot("Match"));
        runtime.Step();
        hud = VelUIMgr::Instance();
        rounds = RoundManager::Instance();
    }
    virtual ~HudWorld() = default;

    // Presses and releases the pointer over a button; the UI hears it in the next frame.
    void Tap(const engine::Ref<engine::Button>& button) {
        const glm::vec2 centre = button->GetComponent<engine::Image>()->ScreenRect().center();
        auto* input = runtime.FindService<engine::InputService>();
        input->MovePointer(centre);
        input->PressPointer();
        input->ReleasePointer();
        runtime.Step();
    }
    engine::Ref<engine::Button> PanelButton(const char* name) {
        return hud->settingPanel->transform()
            .Find(name)
            ->gameObject()
            .GetComponent<engine::Button>();
    }
    bool Paused() { return engine::Time::timeScale() == 0.0f && hud->settingPanel->activeSelf(); }
    bool Running() { return engine::Time::timeScale() == 1.0f && !hud->settingPanel->activeSelf(); }
    std::size_t InfoLines(const char* text) {
        return runtime.log().Count(engine::LogLevel::Info, text);
    }

    engine::Runtime runtime{Options()};
    engine::Ref<VelUIMgr> hud;
    engine::Ref<RoundManager> rounds;
};

class HudMenuTest : public ::testing::Test, public HudWorld {};

TEST_F(HudMenuTest, StartsRunningWithThePanelHiddenAndFindsThePanelButtons) {
    EXPECT_TRUE(Running());
    EXPECT_EQ(hud->backGameBtn, PanelButton("BackGameBtn"));
    EXPECT_EQ(hud->backMainbtn, PanelButton("BackMainBtn"));
    EXPECT_NE(hud->backGameBtn, hud->backMainbtn);
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, ""), 0u);
}

TEST_F(HudMenuTest, TipLineTexts) {
    hud->SetRoundTipText(true);
    EXPECT_EQ(hud->roundTipText->text, "玩家回合，请选择...");
    hud->SetRoundTipText(false);
    EXPECT_EQ(hud->roundTipText->text, "敌人回合，请等待...");
    hud->SetRoundTipText("发放道具中...");  // a literal takes the text overload, not the bool one
    EXPECT_EQ(hud->roundTipText->text, "发放道具中...");
    hud->SetRoundTipText(std::string("选择糖盒..."));
    EXPECT_EQ(hud->roundTipText->text, "选择糖盒...");
}

TEST_F(HudMenuTest, TheSettingsButtonTellsTheHostAndPausesUntilBackToTheGame) {
    Tap(hud->settingbtn);
    EXPECT_TRUE(Paused());
    EXPECT_EQ(InfoLines("changeState5"), 1u);

    Tap(hud->backGameBtn);
    EXPECT_TRUE(Running());
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Match");
}

// The enemy's turn locks the pointer: the world no longer sees it, but the settings button
// still hears the real pointer's press and release.
TEST_F(HudMenuTest, ThePauseFreezesTheEnemysTurnWhereItStood) {
    // The enemy takes its pill 1.5 s into its turn, and the pill's sequence raises the flag.
    PillManager::Instance()->AddPill(engine::Instantiate(engine::TemplateRef<Pill>{"Pill"}));
    rounds->EnemysTurn();
    const double turnStart = runtime.time().time;
    runtime.RunFor(0.5);
    ASSERT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);

    Tap(hud->settingbtn);
    EXPECT_TRUE(Paused());
    runtime.RunFrames(600);  // ten seconds of real time
    EXPECT_FALSE(rounds->AnimationPlaying());
    EXPECT_EQ(rounds->CurrentState(), RoundStates::EnemysTurn);

    Tap(hud->backGameBtn);
    EXPECT_TRUE(Running());
    ASSERT_TRUE(runtime.RunUntil([&] { return rounds->AnimationPlaying(); }, 3.0));
    EXPECT_NEAR(runtime.time().time - turnStart, 1.5, kFrame);
}

TEST_F(HudMenuTest, BackToTheTitleLoadsItWithTheGameRunning) {
    Tap(hud->settingbtn);
    Tap(hud->backMainbtn);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "TitleScene");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(HudMenuTest, PauseAndPanelWriteTheSameTimeScale) {
    hud->GamePause(true);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(hud->settingPanel->activeSelf());
    hud->SettingPanelE(false);
    EXPECT_TRUE(Running());
    hud->SettingPanelE(true);
    hud->GamePause(false);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(hud->settingPanel->activeSelf());
}

TEST(HudMenu, TheRewardButtonAsksForAVideoOnlyInThePlayersTurn) {
    const struct {
        const char* name;
        void (*enter)(RoundManager&);
        RoundStates before, after;
    } cases[] = {
        {"set-up", [](RoundManager&) {}, RoundStates::SetUp, RoundStates::SetUp},
        // The test-mode bridge completes the video at once: the extra offer begins.
        {"player's turn", [](RoundManager& r) { r.PlayersTurn(); }, RoundStates::PlayersTurn,
         RoundStates::rewardTime},
        // A pill being swallowed would hand the turn on from under the offer.
        {"player's turn with a pill under way",
         [](RoundManager& r) {
             r.PlayersTurn();
             r.SetAnimationPlaying(true);
         },
         RoundStates::PlayersTurn, RoundStates::PlayersTurn},
        {"enemy's turn", [](RoundManager& r) { r.EnemysTurn(); }, RoundStates::EnemysTurn,
         RoundStates::EnemysTurn},
        {"item offer", [](RoundManager& r) { r.OfferItemState(); }, RoundStates::OfferItems,
         RoundStates::OfferItems},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HudWorld world;
        c.enter(*world.rounds);
        ASSERT_EQ(world.rounds->CurrentState(), c.before);

        world.Tap(world.hud->rewardBtn);

        EXPECT_EQ(world.InfoLines("openVideo"), c.after == RoundStates::rewardTime ? 1u : 0u);
        EXPECT_EQ(world.rounds->CurrentState(), c.after);
    }
}

TEST_F(HudMenuTest, TheRewardButtonHearsThePointerInThePlayersTurn) {
    rounds->PlayersTurn();
    Tap(hud->rewardBtn);
    EXPECT_EQ(InfoLines("openVideo"), 1u);
    EXPECT_EQ(rounds->CurrentState(), RoundStates::rewardTime);
}

// ---- The reward button on the authored match scene, through the pointer

class HudRewardTest : public matchscene::MatchSceneTest {
  public:
    bool offered = false;
    void BeforeTheMatch() override {
        if (offered)
            OfferRewardedVideos();
    }
    void TapReward() {
        const auto image = VelUIMgr::Instance()->rewardBtn->GetComponent<engine::Image>();
        auto& input = *runtime.FindService<engine::InputService>();
        input.MovePointer(image->ScreenRect().center());
        runtime.Step();
        input.PressPointer();
        input.ReleasePointer();
        runtime.Step();
    }
    bool BadgeShown() { return Rounds()->Reward1->activeSelf() && Rounds()->Reward2->activeSelf(); }
    std::string ButtonText() {
        return VelUIMgr::Instance()->rewardBtn->GetComponentInChildren<engine::Text>()->text;
    }
    // Takes two of the offered items, through the pointer.
    void TakeTwo() {
        Settle();
        const std::vector<engine::Ref<Item>> options = Player()->ItemOptions();
        ASSERT_GE(options.size(), 2u);
        ASSERT_TRUE(Release(options[0]));
        ASSERT_TRUE(Release(options[1]));
    }
};

class HudRewardOfferedTest : public HudRewardTest {
  public:
    HudRewardOfferedTest() { offered = true; }
};

// The shipped start-up runs the bridge in test mode, where the host offers no videos: the
// button, its badge and its line are not there, and a press where it would be asks for nothing.
TEST_F(HudRewardTest, WithoutRewardedVideosTheButtonIsNotThere) {
    const auto button = VelUIMgr::Instance()->rewardBtn;
    EXPECT_FALSE(button->gameObject().activeInHierarchy());
    EXPECT_FALSE(Rounds()->Reward1->activeSelf());
    EXPECT_FALSE(Rounds()->Reward2->activeSelf());
    TapReward();
    EXPECT_EQ(Lines("openVideo"), 0u);
    EXPECT_EQ(State(), RoundStates::PlayersTurn);
    EXPECT_EQ(Problems(), "");
}

// Off the device a video counts as watched at once: a round gives one extra pick of items, and
// no more however often the button is pressed; the button then says so until the next round.
TEST_F(HudRewardOfferedTest, AVideoGivesOneExtraPickARoundAndTheButtonSaysWhenItIsTaken) {
    ASSERT_TRUE(VelUIMgr::Instance()->rewardBtn->gameObject().activeInHierarchy());
    EXPECT_TRUE(BadgeShown());
    EXPECT_EQ(ButtonText(), "看视频领道具");
    for (int press = 0; press < 4; ++press) {
        SCOPED_TRACE("press " + std::to_string(press + 1));
        TapReward();
        if (State() == RoundStates::rewardTime) {
            EXPECT_FALSE(BadgeShown()) << "the offer it promised is open";
            TakeTwo();
            ASSERT_GT(TimeWhen([&] { return State() == RoundStates::PlayersTurn; }), 0.0);
        }
        runtime.Step();
        EXPECT_EQ(Lines("openVideo"), 1u) << "one video in the round";
        EXPECT_EQ(Player()->ChosenItems().size(), 2u) << "two items, not ten";
        EXPECT_FALSE(BadgeShown());
        EXPECT_EQ(ButtonText(), "本回合已领取");
        EXPECT_FALSE(VelUIMgr::Instance()->rewardBtn->interactable);
    }

    // The next round offers one again.
    while (Pills()->CurrentPills().size() > 0) {
        const auto pill = Pills()->CurrentPills().back();
        Pills()->RemovePill(pill, false);
        engine::Destroy(pill);
    }
    ASSERT_EQ(State(), RoundStates::OfferItems);
    TakeTwo();
    ASSERT_GT(TimeWhen([&] { return State() == RoundStates::SetUp; }, 20.0), 0.0);
    runtime.RunFor(1.0);
    while (!Pills()->CurrentPillContainers().empty()) {
        ASSERT_TRUE(Release(Pills()->CurrentPillContainers().front()->transform().position()));
        runtime.Step();
    }
    ASSERT_EQ(State(), RoundStates::PlayersTurn);
    runtime.Step();
    EXPECT_TRUE(BadgeShown());
    EXPECT_EQ(ButtonText(), "看视频领道具");
    EXPECT_TRUE(VelUIMgr::Instance()->rewardBtn->interactable);
    Settle();
    TapReward();
    EXPECT_EQ(State(), RoundStates::rewardTime);
    EXPECT_EQ(Lines("openVideo"), 2u);
    EXPECT_EQ(Problems(), "");
}

}  // namespace
