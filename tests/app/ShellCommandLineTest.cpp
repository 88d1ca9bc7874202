// --channel NAME: the bridge of the authored notice scene leaves test mode as that channel, and
// the title shows that channel's menu; --rewards on top shows the reward controls and prompt.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/ChannelOverride.h"
#include "app/CommandLine.h"
#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/PillContainer.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"
#include "game/channel/Constant.h"
#include "game/ui/VelUIMgr.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

// Runs the shell's options against the real content: the parser is called on plain argument lists,
// and the channel and reward switches are applied to a booted runtime, not through parsed
// arguments. Boot comes first, then UseChannel, then OfferRewards where rewards are tested. From
// there a test steps the runtime until the wanted scene is active, reads or taps controls found by
// path, and checks scene objects, game state and the log. The game's managers are reached through
// static instances, so they are asked for after their scene has loaded.
app::ParseResult Parse(std::vector<std::string_view> args) {
    return app::ParseCommandLine(std::span<const std::string_view>(args));
}

TEST(ShellCommandLine, ChannelTakesAName) {
    const auto parsed = Parse({"--headless", "--channel", "oppo"});
    ASSERT_TRUE(parsed.commandLine) << parsed.error;
    EXPECT_EQ(parsed.commandLine->channel, "oppo");
    // Without the flag the channel stays unset, which differs from naming the channel "none".
    EXPECT_FALSE(Parse({"--headless"}).commandLine->channel);
    // A flag with no value fails the whole parse, both at the end of the list and with nothing
    // after the equals sign.
    EXPECT_FALSE(Parse({"--channel"}).commandLine);
    EXPECT_FALSE(Parse({"--channel="}).commandLine);
}

// The expected names are a set, so the order of the controls in the scene does not matter.
struct ChannelCase {
    const char* channel;
    std::set<std::string> shown;
};

class ShellChannelFlag : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(ShellChannelFlag, TheAuthoredTitleShowsTheChannelsMenu) {
    engine::RuntimeOptions options;
    options.contentDir = SUGARDUEL_CONTENT_DIR;
    options.seed = 1;
    options.echoLog = false;
    engine::Runtime runtime(options);
    game::RegisterGameTypes(runtime);
    ASSERT_TRUE(runtime.Boot(game::kFirstScene));
    ASSERT_TRUE(app::UseChannel(GetParam().channel));

    // No input is sent here: the notice gives way to the title by itself within four seconds of
    // play.
    ASSERT_TRUE(runtime.RunUntil([&] { return runtime.activeSceneName() == "TitleScene"; }, 4.0));
    runtime.Step();
    std::set<std::string> shown;
    engine::Transform& canvas = runtime.world().FindRoot("Canvas")->transform();
    // Direct children are looked at, by their own active flag, so a control hidden through a
    // parent would still count as shown.
    for (const engine::Transform* control : canvas.Find("ChannelMenu")->children()) {
        if (control->gameObject().activeSelf())
            shown.insert(control->gameObject().name());
    }
    // The badge hangs on the canvas itself, outside ChannelMenu, so the loop above cannot meet it
    // and it is added by hand.
    if (canvas.Find("AgeBadge")->gameObject().activeSelf())
        shown.insert("AgeBadge");
    // Comparing whole sets catches a control that should be hidden as well as one that is missing.
    EXPECT_EQ(shown, GetParam().shown);
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, ""), 0u);
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Warning, ""), 0u);
}

// Each channel runs as a test of its own with a fresh runtime. ExitBtn is in all four sets;
// "overseas" alone lacks the age badge and "hw" alone has the language button.
INSTANTIATE_TEST_SUITE_P(
    Channels, ShellChannelFlag,
    ::testing::Values(ChannelCase{"oppo",
                                  {"MoreGameBtn", "YinsiBtn", "KefuBtn", "ExitBtn", "AgeBadge"}},
                      ChannelCase{"overseas", {"ExitBtn"}},
                      ChannelCase{"hw", {"YinsiBtn", "ExitBtn", "AgeBadge", "LangBtn"}},
                      ChannelCase{"none", {"ExitBtn", "AgeBadge"}}));

// --rewards: the host offers rewards, so the title shows its reward and order controls and the
// prompt comes up; after a match and back to the title the prompt comes up again, on the panels
// of the title loaded anew.
TEST(ShellRewardsFlag, TheRewardControlsAndThePromptShowOnTheTitleEveryTime) {
    engine::Runtime runtime(testsupport::QuietOptions(SUGARDUEL_CONTENT_DIR, 1));
    game::RegisterGameTypes(runtime);
    ASSERT_TRUE(runtime.Boot(game::kFirstScene));
    ASSERT_TRUE(app::UseChannel("oppo"));
    ASSERT_TRUE(app::OfferRewards(runtime));
    auto& input = *runtime.FindService<engine::InputService>();
    // Aims at the centre of the control's Image, so the control must have one. Move, press and
    // release all come before a single Step, which makes a tap one frame long.
    const auto tap = [&](const char* root, const char* path) {
        engine::Transform* control = runtime.world().FindRoot(root)->transform().Find(path);
        // A fatal assertion inside a lambda leaves the lambda and not the test, so the steps after
        // a failed tap still run.
        ASSERT_NE(control, nullptr) << path;
        input.MovePointer(
            control->gameObject().GetComponent<engine::Image>()->ScreenRect().center());
        input.PressPointer();
        input.ReleasePointer();
        runtime.Step();
    };
    // Also serves as the condition for RunUntil, so it must answer in any scene: a missing canvas
    // or panel counts as no prompt.
    const auto prompt = [&] {
        const engine::GameObject* canvas = runtime.world().FindRoot("Canvas");
        const engine::Transform* panel =
            canvas ? canvas->transform().Find("RewardPanel_L") : nullptr;
        return panel != nullptr && panel->gameObject().activeSelf();
    };

    // The second visit starts from the BackMainBtn tap that ends the first, so it sees a title
    // loaded after a match.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE("title visit " + std::to_string(visit + 1));
        ASSERT_TRUE(
            runtime.RunUntil([&] { return runtime.activeSceneName() == "TitleScene"; }, 10.0));
        runtime.Step();
        // Looked up again on each visit, because the title's objects are replaced when the scene
        // is loaded anew.
        engine::Transform& menu =
            *runtime.world().FindRoot("Canvas")->transform().Find("ChannelMenu");
        EXPECT_TRUE(menu.Find("RewardBtn")->gameObject().activeSelf());
        EXPECT_TRUE(menu.Find("OrderBtn")->gameObject().activeSelf());
        ASSERT_TRUE(runtime.RunUntil(prompt, 7.0));
        for (int i = 0; i < 7; ++i)
            tap("Canvas", "RewardPanel_L/TapBtn");
        EXPECT_FALSE(prompt()) << "seven quick taps fill the bar";

        tap("Canvas", "StartBtn");
        ASSERT_TRUE(
            runtime.RunUntil([&] { return runtime.activeSceneName() == "MainScene"; }, 2.0));
        runtime.RunFor(12.0);  // pauses of the prompt pass in a scene without its panels
        // The bar's reward waits for the player's turn, and no prompt comes while it waits:
        // the boxes opened, the extra pick is taken.
        runtime.Step();
        // The front box is fetched afresh each time round, since opening one takes it off the
        // list; the loop ends when none is left.
        while (!PillManager::Instance()->CurrentPillContainers().empty()) {
            const glm::vec3 box =
                PillManager::Instance()->CurrentPillContainers().front()->transform().position();
            // The screen point carries a depth as well, which the pointer has no use for. Unlike a
            // tap on a control, a frame passes between the move and the press.
            input.MovePointer(glm::vec2(engine::Camera::main()->WorldToScreenPoint(box)));
            runtime.Step();
            input.PressPointer();
            input.ReleasePointer();
            runtime.RunFor(0.2);
        }
        // The state is rewardTime and not PlayersTurn, which shows that the reward won on the
        // title was carried into the match.
        EXPECT_EQ(RoundManager::Instance()->CurrentState(), RoundStates::rewardTime);
        // BackMainBtn sits inside the pause panel, so the panel has to be opened first.
        tap("HUD", "SettingBtn");
        tap("HUD", "SettingPanel/BackMainBtn");
    }
    // This warning says the reward panel for the current orientation is not assigned. Both visits
    // and the time spent in the match are covered by the one count.
    EXPECT_EQ(runtime.log().Count(engine::LogLevel::Warning, "当前方向的奖励面板未赋值"), 0u);
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, ""), 0u);
}

// The prompt's reward is what it says: the extra pick of items the HUD's reward button gives,
// taken in the player's next turn when the prompt was filled on the title; and with it the
// round's one extra pick off the device is spent, as the HUD's button then shows.
TEST(ShellRewardsFlag, ThePromptsRewardIsAnExtraPickInThePlayersNextTurn) {
    engine::Runtime runtime(testsupport::QuietOptions(SUGARDUEL_CONTENT_DIR, 1));
    game::RegisterGameTypes(runtime);
    ASSERT_TRUE(runtime.Boot(game::kFirstScene));
    ASSERT_TRUE(app::UseChannel("oppo"));
    ASSERT_TRUE(app::OfferRewards(runtime));
    auto& input = *runtime.FindService<engine::InputService>();
    // Takes two frames: one with the pointer resting on the point, then one for the press and
    // release. Controls and objects in the world both go through it.
    const auto tapAt = [&](glm::vec2 point) {
        input.MovePointer(point);
        runtime.Step();
        input.PressPointer();
        input.ReleasePointer();
        runtime.Step();
    };
    const auto tap = [&](const char* root, const char* path) {
        engine::Transform* control = runtime.world().FindRoot(root)->transform().Find(path);
        ASSERT_NE(control, nullptr) << path;
        tapAt(control->gameObject().GetComponent<engine::Image>()->ScreenRect().center());
    };
    const auto tapWorld = [&](glm::vec3 world) {
        tapAt(glm::vec2(engine::Camera::main()->WorldToScreenPoint(world)));
    };
    const auto prompt = [&] {
        const engine::GameObject* canvas = runtime.world().FindRoot("Canvas");
        const engine::Transform* panel =
            canvas ? canvas->transform().Find("RewardPanel_L") : nullptr;
        return panel != nullptr && panel->gameObject().activeSelf();
    };

    ASSERT_TRUE(runtime.RunUntil([&] { return runtime.activeSceneName() == "TitleScene"; }, 10.0));
    ASSERT_TRUE(runtime.RunUntil(prompt, 7.0));
    for (int i = 0; i < 7; ++i)
        tap("Canvas", "RewardPanel_L/TapBtn");
    ASSERT_FALSE(prompt());
    // Seven taps lead to one video request, made for the full bar and not per tap.
    EXPECT_EQ(runtime.log().Count(engine::LogLevel::Info, "openVideo"), 1u);
    // The first prompt was given seven seconds to appear, so twelve quiet seconds are long enough
    // for another to have shown.
    runtime.RunFor(12.0);
    EXPECT_FALSE(prompt()) << "no new prompt while its reward waits";

    tap("Canvas", "StartBtn");
    ASSERT_TRUE(runtime.RunUntil([&] { return runtime.activeSceneName() == "MainScene"; }, 2.0));
    runtime.RunFor(2.0);
    // Taken once MainScene is active and kept for the rest of the test, which never leaves that
    // scene.
    const auto rounds = RoundManager::Instance();
    while (!PillManager::Instance()->CurrentPillContainers().empty()) {
        tapWorld(PillManager::Instance()->CurrentPillContainers().front()->transform().position());
        runtime.RunFor(0.2);
    }
    // The player's turn opens with the offer the prompt won.
    ASSERT_EQ(rounds->CurrentState(), RoundStates::rewardTime);
    EXPECT_FALSE(rounds->Reward1->activeSelf()) << "the badge's offer is the one open";
    EXPECT_FALSE(rounds->Reward2->activeSelf());
    const auto player = UnitManager::Instance()->PlayerUnit();
    runtime.RunFor(1.5);  // the camera comes to the tray
    // Held in a local vector, so the indexes below stay good whatever the picks do to the player's
    // own list.
    const std::vector<engine::Ref<Item>> options = player->ItemOptions();
    ASSERT_EQ(options.size(), 4u);
    // The extra offer is two picks out of the four items laid out.
    for (int pick = 0; pick < 2; ++pick) {
        const auto& option = options[static_cast<std::size_t>(pick)];
        // The collider's centre is in the item's own space; TransformPoint brings it into the
        // world, so the tap lands on the collider even when it is set off from the item's origin.
        tapWorld(option->transform().TransformPoint(
            option->GetComponent<engine::BoxCollider>()->center()));
    }
    EXPECT_EQ(player->ChosenItems().size(), 2u);
    // Nothing is pressed to close the offer: after the second pick the turn goes on by itself.
    ASSERT_TRUE(
        runtime.RunUntil([&] { return rounds->CurrentState() == RoundStates::PlayersTurn; }, 2.0));

    // That was the round's one: the button says so, and a press asks for no video.
    runtime.Step();
    const auto reward = VelUIMgr::Instance()->rewardBtn;
    EXPECT_TRUE(reward->gameObject().activeSelf());
    // The button stays in view but cannot be pressed, and its label says that this round's reward
    // has been taken.
    EXPECT_FALSE(reward->interactable);
    EXPECT_EQ(reward->GetComponentInChildren<engine::Text>()->text, "本回合已领取");
    tap("HUD", "RewardBtn");
    EXPECT_EQ(rounds->CurrentState(), RoundStates::PlayersTurn);
    // Still the one request from the title: the tap on the disabled button added none.
    EXPECT_EQ(runtime.log().Count(engine::LogLevel::Info, "openVideo"), 1u);
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, ""), 0u);
}

TEST(ShellChannelFlagNotice, TheNoticeNamesTheAuthoredCopyrightHolder) {
    engine::RuntimeOptions options;
    options.contentDir = SUGARDUEL_CONTENT_DIR;
    options.echoLog = false;
    engine::Runtime runtime(options);
    game::RegisterGameTypes(runtime);
    ASSERT_TRUE(runtime.Boot(game::kFirstScene));
    ASSERT_TRUE(app::UseChannel("vivo"));
    // One frame is enough for the channel to reach the notice's text, and the test stays on the
    // first scene, where the Notice object is.
    runtime.Step();
    const auto agency = runtime.world().FindRoot("Canvas")->transform().Find("Notice/Agency");
    EXPECT_EQ(agency->gameObject().GetComponent<engine::Text>()->text, "著作权人：糖果对决工作室");
    // The name given to UseChannel must also be what the game's own Constant reports.
    EXPECT_EQ(Constant::instance->getChannel(), "vivo");
}

}  // namespace
