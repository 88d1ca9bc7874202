// The channel menu, the start-up notice and the reward prompt, on small fixture scenes: every
// run boots the notice scene, which hands over to the title scene with its menu and prompts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/Scripts/ExtraItemOffer.h"
#include "game/channel/ClickRewardPanel.h"
#include "game/channel/Constant.h"
#include "game/channel/DeepLinkMgr.h"
#include "game/channel/Health.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

engine::RuntimeOptions Options() {
    return testsupport::QuietOptions(SUGARDUEL_TEST_FIXTURES "/game/shell/content", 1);
}

// Booted into the notice scene; nothing has started yet, so the bridge can still be set up.
class ShellWorld {
  public:
    explicit ShellWorld(const char* firstScene = "health") {
        game::RegisterGameTypes(runtime);
        EXPECT_TRUE(runtime.Boot(firstScene));
    }

    Constant& Bridge() { return *Constant::instance; }
    // Out of test mode and off the device: the queries answer from these stored fields.
    void OffDevice(const char* channel, bool reward = false, bool order = false) {
        Bridge().isTest = false;
        Bridge().sChannel = channel;
        Bridge().bReward = reward;
        Bridge().bOrder = order;
    }
    // Runs until the title scene shows with everything in it started.
    void ToTitle() {
        ASSERT_TRUE(runtime.RunUntil([&] { return runtime.activeSceneName() == "Title"; }, 5.0))
            << Log();
        runtime.Step();
    }

    engine::GameObject& Object(const char* path) {
        engine::Transform* found = runtime.world().FindRoot("Canvas")->transform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found->gameObject();
    }
    std::set<std::string> ShownControls() {
        std::set<std::string> shown;
        for (const engine::Transform* control : Object("Menu").transform().children()) {
            if (control->gameObject().activeSelf())
                shown.insert(control->gameObject().name());
        }
        return shown;
    }
    // Presses and releases the pointer over a widget; the UI hears it in the next frame.
    void Tap(engine::GameObject& object) {
        const glm::vec2 centre = object.GetComponent<engine::Image>()->ScreenRect().center();
        auto* input = runtime.FindService<engine::InputService>();
        input->MovePointer(centre);
        input->PressPointer();
        input->ReleasePointer();
        runtime.Step();
    }
    std::size_t Infos(const char* text) {
        return runtime.log().Count(engine::LogLevel::Info, text);
    }
    std::size_t Warnings(const char* text) {
        return runtime.log().Count(engine::LogLevel::Warning, text);
    }
    std::string Log() {
        std::string text;
        for (const auto& line : runtime.log().Lines())
            text += line.text + "\n";
        return text;
    }
    std::string Faults() {
        std::string text;
        for (const auto& line : runtime.log().Lines()) {
            if (line.level == engine::LogLevel::Error)
                text += line.text + "\n";
        }
        return text;
    }

    engine::Runtime runtime{Options()};
};

// ---- Channel menu

struct MenuCase {
    const char* channel;  // nullptr: test mode
    bool reward;
    bool order;
    std::set<std::string> shown;
};

class ShellChannelMenu : public ::testing::TestWithParam<MenuCase> {};

TEST_P(ShellChannelMenu, EachChannelShowsItsOwnControls) {
    const MenuCase& c = GetParam();
    ShellWorld world;
    if (c.channel != nullptr)
        world.OffDevice(c.channel, c.reward, c.order);
    world.ToTitle();
    EXPECT_EQ(world.ShownControls(), c.shown);
    EXPECT_EQ(world.Faults(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Channels, ShellChannelMenu,
    ::testing::Values(
        MenuCase{"oppo", false, false, {"MoreGame", "Yinsi", "Kefu", "Exit", "Age"}},
        MenuCase{"overseas", false, false, {"Exit"}},
        MenuCase{"overseas", true, true, {"Reward", "Order", "Exit"}},
        MenuCase{"hw", false, false, {"Yinsi", "Exit", "Age", "Lang"}},
        MenuCase{"vivo", false, false, {"Yinsi", "Kefu", "Exit", "Age"}},
        MenuCase{"hwedu", false, true, {"Order", "Yinsi", "Kefu", "Exit", "Age"}},
        MenuCase{"xiaomi", true, false, {"Reward", "Yinsi", "Exit", "Age"}},
        MenuCase{"none", false, false, {"Exit", "Age"}},
        // Test mode answers "none", and no rewards or orders, whatever the stored fields say.
        MenuCase{nullptr, true, true, {"Exit", "Age"}}));

TEST(ShellChannelMenuAge, TheBadgeShowsThePictureOfTheReportedAge) {
    struct Case {
        const char* channel;  // nullptr: test mode, which reports 18
        int age;
        const char* picture;  // nullptr: no override
    };
    for (const Case c : {Case{nullptr, 0, "My/Textrues/18"}, Case{"oppo", 8, "My/Textrues/8"},
                         Case{"vivo", 12, nullptr}, Case{"xiaomi", 16, nullptr}}) {
        SCOPED_TRACE(c.channel ? c.channel : "test mode");
        ShellWorld world;
        if (c.channel != nullptr) {
            world.OffDevice(c.channel);
            world.Bridge().nAge = c.age;
        }
        world.ToTitle();
        const auto badge = world.Object("Menu/Age").GetComponent<engine::Image>();
        // "12" is a text, not a picture, and there is no "16" at all: both clear the override.
        const auto expected =
            c.picture ? world.runtime.resources().LoadPicture(c.picture) : nullptr;
        EXPECT_EQ(badge->overrideSprite, expected);
    }
}

TEST(ShellChannelMenuAge, OverseasHidesTheBadgeAndLeavesItsPictureAlone) {
    ShellWorld world;
    world.OffDevice("overseas");
    world.ToTitle();
    const auto badge = world.Object("Menu/Age").GetComponent<engine::Image>();
    EXPECT_FALSE(badge->gameObject().activeSelf());
    EXPECT_EQ(badge->overrideSprite, world.runtime.resources().LoadPicture("My/Textrues/8"));
}

TEST(ShellChannelMenuClicks, EachControlCallsItsHostAction) {
    ShellWorld world;
    world.OffDevice("oppo", true, true);
    world.ToTitle();
    world.runtime.log().Clear();

    world.Tap(world.Object("Menu/MoreGame"));
    world.Tap(world.Object("Menu/Yinsi"));
    world.Tap(world.Object("Menu/Kefu"));
    EXPECT_EQ(world.Infos("moreGame"), 1u);
    EXPECT_EQ(world.Infos("clickYS"), 1u);
    EXPECT_EQ(world.Infos("clickKF"), 1u);

    // Off the device a video and an order complete at once.
    world.Tap(world.Object("Menu/Reward"));
    world.Tap(world.Object("Menu/Order"));
    EXPECT_EQ(world.Infos("openVideo"), 1u);
    EXPECT_EQ(world.Infos("激励回调成功"), 1u);
    EXPECT_EQ(world.Infos("pay0"), 1u);
    EXPECT_EQ(world.Infos("计费回调成功"), 1u);
    EXPECT_FALSE(world.runtime.quitRequested());

    // With no host to close it, the game quits by itself.
    world.Tap(world.Object("Menu/Exit"));
    EXPECT_EQ(world.Infos("exit"), 1u);
    EXPECT_TRUE(world.runtime.quitRequested()) << "off the device the exit control quits";
    EXPECT_EQ(world.Faults(), "");
}

TEST(ShellChannelMenuClicks, ExitInTestModeQuitsAndTheLanguageControlToggles) {
    ShellWorld world;
    world.ToTitle();
    world.Tap(world.Object("Menu/Exit"));
    EXPECT_TRUE(world.runtime.quitRequested());

    ShellWorld hw;
    hw.OffDevice("hw");
    hw.ToTitle();
    EXPECT_EQ(hw.runtime.settings().GetString("lang"), "zh");
    hw.Tap(hw.Object("Menu/Lang"));
    EXPECT_EQ(hw.runtime.settings().GetString("lang"), "en");
    hw.Tap(hw.Object("Menu/Lang"));
    EXPECT_EQ(hw.runtime.settings().GetString("lang"), "zh");
}

// ---- Start-up notice

TEST(ShellNotice, OnChannelNoneItMovesOnAtOnceAndAFirstStartTakesChinese) {
    ShellWorld world;
    world.runtime.Step();
    EXPECT_EQ(world.runtime.activeSceneName(), "Title");
    EXPECT_EQ(world.runtime.settings().GetString("lang"), "zh");
}

// The language the player chose stays, whatever the channel's own language is.
TEST(ShellNotice, ALanguageChosenInAnEarlierRunStays) {
    for (const auto& [channel, stored] :
         {std::pair{"none", "en"}, std::pair{"xiaomi", "en"}, std::pair{"overseas", "zh"}}) {
        SCOPED_TRACE(channel);
        ShellWorld world;
        world.runtime.settings().SetString("lang", stored);  // left by the last run
        world.OffDevice(channel);
        world.runtime.RunFor(3.5);
        EXPECT_EQ(world.runtime.activeSceneName(), "Title");
        EXPECT_EQ(world.runtime.settings().GetString("lang"), stored);
    }
}

TEST(ShellNotice, ChannelsWithoutANoticeMoveOnAtOnce) {
    for (const auto& [channel, lang] : {std::pair{"overseas", "en"}, std::pair{"hwedu", "zh"}}) {
        SCOPED_TRACE(channel);
        ShellWorld world;
        world.OffDevice(channel);
        world.runtime.Step();
        EXPECT_EQ(world.runtime.activeSceneName(), "Title");
        EXPECT_EQ(world.runtime.settings().GetString("lang"), lang);
    }
}

TEST(ShellNotice, OtherChannelsNameTheCopyrightHolderForThreeSeconds) {
    ShellWorld world;
    world.OffDevice("xiaomi");
    world.runtime.Step();
    EXPECT_TRUE(world.Object("Panel").activeSelf());
    EXPECT_EQ(world.Object("Panel/Agency").GetComponent<engine::Text>()->text,
              "著作权人：甜点工坊");
    EXPECT_EQ(world.runtime.settings().GetString("lang"), "zh");

    world.runtime.RunFor(3.0 - 2 * kFrame);
    EXPECT_EQ(world.runtime.activeSceneName(), "health");
    world.runtime.RunFor(2 * kFrame);
    EXPECT_EQ(world.runtime.activeSceneName(), "Title");
    EXPECT_EQ(world.Faults(), "");
}

// The notice replaces the first scene before that scene's first frame, and then hands over to
// the scene the start asked for, not to its own next scene.
TEST(ShellNotice, AStartInAnyOtherSceneGoesThroughTheNoticeToThatScene) {
    for (const char* asked : {"Title", "Other", "BareTitle"}) {
        SCOPED_TRACE(asked);
        ShellWorld world(asked);
        EXPECT_EQ(world.runtime.activeSceneName(), "health");
        ASSERT_TRUE(world.runtime.RunUntil(
            [&] { return world.runtime.activeSceneName() != "health"; }, 5.0));
        EXPECT_EQ(world.runtime.activeSceneName(), asked);
        world.runtime.RunFor(5.0);
        EXPECT_EQ(world.runtime.activeSceneName(), asked) << "the hand-over happens once";
    }
}

// One authoring fault in the notice is an error line naming the file and the field; the notice
// still moves on (it used to stop before it scheduled the title, for ever).
TEST(ShellNotice, ANoticeWithoutItsAgencyLabelIsAnErrorLineAndStillMovesOn) {
    ShellWorld world;
    world.OffDevice("vivo");
    engine::Destroy(world.Object("Panel/Agency"));
    world.runtime.RunFor(3.5);
    EXPECT_EQ(world.runtime.activeSceneName(), "Title");
    EXPECT_EQ(world.Faults(),
              world.runtime.content().ScenePath("health").string() +
                  ": Health.health: the notice panel has no child \"Agency\" with a text\n");
}

// ---- Reward prompt

class ShellRewardPrompt : public ::testing::Test, public ShellWorld {
  protected:
    void SetUp() override { ToTitle(); }

    DeepLinkMgr& Scheduler() { return *DeepLinkMgr::instance; }
    ClickRewardPanel& Panel() { return *Object("PanelL").GetComponent<ClickRewardPanel>(); }
    float Fill() { return Object("PanelL/Bar").GetComponent<engine::Image>()->fillAmount(); }
    void TapQuickly(int taps) {
        for (int i = 0; i < taps; ++i)
            Tap(Object("PanelL/Tap"));
    }
    // Runs until the prompt shows; the seconds it took.
    double UntilPrompt() {
        const double start = runtime.time().time;
        const std::size_t before = Infos("开始显示奖励面板");
        EXPECT_TRUE(runtime.RunUntil([&] { return Infos("开始显示奖励面板") > before; }, 30.0));
        return runtime.time().time - start;
    }
};

TEST_F(ShellRewardPrompt, WithPromptsDisabledTheLoopWaitsAndNeverLogs) {
    runtime.RunFor(30.0);
    EXPECT_EQ(Infos("开始显示奖励面板"), 0u);
    EXPECT_FALSE(Object("PanelL").activeSelf());
    EXPECT_FALSE(Object("PanelP").activeSelf());
}

TEST_F(ShellRewardPrompt, SixTapsDrainBackToZeroAndSevenCloseThePanelForAVideo) {
    Scheduler().isEnable = true;
    EXPECT_NEAR(UntilPrompt(), 5.0 + kFrame, 1.5 * kFrame);  // the wait for isEnable takes a frame
    ASSERT_TRUE(Object("PanelL").activeSelf());
    EXPECT_FALSE(Object("PanelP").activeSelf());
    EXPECT_EQ(Panel().clickValue(), 0.0f);

    TapQuickly(6);
    EXPECT_GT(Panel().clickValue(), 0.47f);
    EXPECT_LT(Panel().clickValue(), 0.48f);
    EXPECT_FLOAT_EQ(Fill(), Panel().clickValue());
    runtime.RunFor(7.0);
    EXPECT_TRUE(Object("PanelL").activeSelf());
    EXPECT_EQ(Panel().clickValue(), 0.0f);
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_EQ(Infos("openVideo"), 0u);
    EXPECT_EQ(Infos("开始显示奖励面板"), 1u) << "no new prompt while one shows";

    TapQuickly(7);
    EXPECT_FALSE(Object("PanelL").activeSelf());
    EXPECT_GT(Panel().clickValue(), 0.5f);
    EXPECT_EQ(Infos("openVideo"), 1u);

    // Its reward, an extra pick of items, waits for the player's turn in a match; while it
    // waits no prompt comes.
    EXPECT_TRUE(ExtraItemOffer::Kept());
    runtime.RunFor(20.0);
    EXPECT_EQ(Infos("开始显示奖励面板"), 1u);
    EXPECT_FALSE(Object("PanelL").activeSelf());
    EXPECT_EQ(Faults(), "");
}

TEST_F(ShellRewardPrompt, PortraitShowsTheOtherPanel) {
    Scheduler().isLandscape = false;
    Scheduler().isEnable = true;
    UntilPrompt();
    EXPECT_TRUE(Object("PanelP").activeSelf());
    EXPECT_FALSE(Object("PanelL").activeSelf());
}

// The scheduler lives on, but the panels are each scene's: a scene without them has no prompt
// (and says nothing about it), and the next scene with them prompts again.
TEST_F(ShellRewardPrompt, TheSchedulerSurvivesLoadsAndTakesEachScenesPanels) {
    const engine::Ref<DeepLinkMgr> first = DeepLinkMgr::instance;
    Scheduler().isEnable = true;
    runtime.RunFrames(2);  // the pause has begun
    runtime.RequestSceneLoad("Other");
    runtime.RunFor(20.0);
    EXPECT_EQ(Infos("开始显示奖励面板"), 1u) << "the pause begun on the title ends; no more";
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Warning, ""), 0u);

    runtime.RequestSceneLoad("Title");
    runtime.RunFrames(2);
    EXPECT_EQ(DeepLinkMgr::instance, first);
    EXPECT_EQ(runtime.world().FindObjectsOfType<DeepLinkMgr>().size(), 1u)
        << "the copy the reload made is gone";
    UntilPrompt();
    EXPECT_TRUE(Object("PanelL").activeSelf()) << "the new scene's panel shows";
    EXPECT_EQ(Warnings("当前方向的奖励面板未赋值"), 0u);
    EXPECT_EQ(Faults(), "");
}

TEST(ShellRewardPromptAuthoring, APanelWithoutItsScriptShowsAndWaitsToBeClosed) {
    ShellWorld world;
    engine::FindObjectOfType<Health>()->NextScene = "BareTitle";  // its scheduler is the first
    world.runtime.RunFrames(2);
    DeepLinkMgr& scheduler = *DeepLinkMgr::instance;
    scheduler.isEnable = true;

    world.runtime.RunFor(5.1);
    EXPECT_TRUE(world.Object("PanelL").activeSelf());
    EXPECT_EQ(world.Warnings("ClickRewardPanel 脚本未挂在面板"), 1u);
    world.runtime.RunFor(10.0);
    EXPECT_EQ(world.Infos("开始显示奖励面板"), 1u) << "the loop waits for the panel to close";
    world.Object("PanelL").SetActive(false);
    world.runtime.RunFor(5.1);
    EXPECT_EQ(world.Infos("开始显示奖励面板"), 2u);

    // No portrait panel: one warning, and no prompt.
    world.Object("PanelL").SetActive(false);
    scheduler.isLandscape = false;
    world.runtime.RunFor(30.0);
    EXPECT_EQ(world.Warnings("当前方向的奖励面板未赋值"), 1u);
    EXPECT_FALSE(world.Object("PanelL").activeSelf());
}

}  // namespace
