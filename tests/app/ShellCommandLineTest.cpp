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
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/channel/Constant.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

// The span only points into args, which lives until this function returns; the views themselves
// point at string literals in the tests.
app::ParseResult Parse(std::vector<std::string_view> args) {
    return app::ParseCommandLine(std::span<const std::string_view>(args));
}

// A channel is optional, but the flag needs a name: "--channel" at the end and "--channel=" both
// give no command line at all, while leaving the flag out gives one with no channel set.
TEST(ShellCommandLine, ChannelTakesAName) {
    const auto parsed = Parse({"--headless", "--channel", "oppo"});
    ASSERT_TRUE(parsed.commandLine) << parsed.error;
    EXPECT_EQ(parsed.commandLine->channel, "oppo");
    EXPECT_FALSE(Parse({"--headless"}).commandLine->channel);
    EXPECT_FALSE(Parse({"--channel"}).commandLine);
    EXPECT_FALSE(Parse({"--channel="}).commandLine);
}

struct ChannelCase {
    const char* channel;
    // The exact set of controls that are on. A control too many fails the comparison just as a
    // missing one does.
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
    // The channel is set right after the boot, while the notice scene is still up, so the title is
    // loaded with the channel already known.
    ASSERT_TRUE(app::UseChannel(GetParam().channel));

    ASSERT_TRUE(runtime.RunUntil([&] { return runtime.activeSceneName() == "TitleScene"; }, 4.0));
    // One more frame passes after the title becomes the active scene, before its controls are
    // read.
    runtime.Step();
    std::set<std::string> shown;
    engine::Transform& canvas = runtime.world().FindRoot("Canvas")->transform();
    for (const engine::Transform* control : canvas.Find("ChannelMenu")->children()) {
        // Hidden controls stay in the menu as inactive children, so each one's own flag decides,
        // not whether it exists.
        if (control->gameObject().activeSelf())
            shown.insert(control->gameObject().name());
    }
    // The age badge is looked up under the canvas, apart from the menu's children, so the loop
    // above does not collect it.
    if (canvas.Find("AgeBadge")->gameObject().activeSelf())
        shown.insert("AgeBadge");
    EXPECT_EQ(shown, GetParam().shown);
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, ""), 0u);
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Warning, ""), 0u);
}

// The cases differ in more than length: "overseas" alone has no age badge, and "hw" alone has the
// language button.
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
    // Taps the centre of a control's picture, with press and release both given before the one
    // frame that handles them. The root must exist and the control must have an Image. ASSERT_NE
    // leaves only this lambda, so after a missing control the test itself goes on.
    const auto tap = [&](const char* root, const char* path) {
        engine::Transform* control = runtime.world().FindRoot(root)->transform().Find(path);
        ASSERT_NE(control, nullptr) << path;
        input.MovePointer(
            control->gameObject().GetComponent<engine::Image>()->ScreenRect().center());
        input.PressPointer();
        input.ReleasePointer();
        runtime.Step();
    };
    // Looks the panel up anew on each call, because the title is loaded again on the second visit
    // and a kept pointer would belong to the old scene. A scene without the canvas or panel counts
    // as no prompt.
    const auto prompt = [&] {
        const engine::GameObject* canvas = runtime.world().FindRoot("Canvas");
        const engine::Transform* panel =
            canvas ? canvas->transform().Find("RewardPanel_L") : nullptr;
        return panel != nullptr && panel->gameObject().activeSelf();
    };

    // Both visits run the same steps. The first ends by leaving the match through the pause panel,
    // which is what brings the second to the title.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE("title visit " + std::to_string(visit + 1));
        ASSERT_TRUE(
            runtime.RunUntil([&] { return runtime.activeSceneName() == "TitleScene"; }, 10.0));
        runtime.Step();
        engine::Transform& menu =
            *runtime.world().FindRoot("Canvas")->transform().Find("ChannelMenu");
        EXPECT_TRUE(menu.Find("RewardBtn")->gameObject().activeSelf());
        EXPECT_TRUE(menu.Find("OrderBtn")->gameObject().activeSelf());
        // Waits for the prompt to come up by itself; nothing is tapped on the title before it.
        ASSERT_TRUE(runtime.RunUntil(prompt, 7.0));
        for (int i = 0; i < 7; ++i)
            tap("Canvas", "RewardPanel_L/TapBtn");
        EXPECT_FALSE(prompt()) << "seven quick taps fill the bar";

        tap("Canvas", "StartBtn");
        ASSERT_TRUE(
            runtime.RunUntil([&] { return runtime.activeSceneName() == "MainScene"; }, 2.0));
        runtime.RunFor(12.0);  // pauses of the prompt pass in a scene without its panels
        tap("HUD", "SettingBtn");
        tap("HUD", "SettingPanel/BackMainBtn");
    }
    // The warning says that the reward panel for the current orientation is not assigned; the
    // prompt must not write it during the time spent in the match scene.
    EXPECT_EQ(runtime.log().Count(engine::LogLevel::Warning, "当前方向的奖励面板未赋值"), 0u);
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, ""), 0u);
}

// Only one frame is run after the channel is set, so the notice scene is still the one loaded and
// its agency line can be read.
TEST(ShellChannelFlagNotice, TheNoticeNamesTheAuthoredCopyrightHolder) {
    engine::RuntimeOptions options;
    options.contentDir = SUGARDUEL_CONTENT_DIR;
    options.echoLog = false;
    engine::Runtime runtime(options);
    game::RegisterGameTypes(runtime);
    ASSERT_TRUE(runtime.Boot(game::kFirstScene));
    ASSERT_TRUE(app::UseChannel("vivo"));
    runtime.Step();
    const auto agency = runtime.world().FindRoot("Canvas")->transform().Find("Notice/Agency");
    EXPECT_EQ(agency->gameObject().GetComponent<engine::Text>()->text, "著作权人：糖果对决工作室");
    EXPECT_EQ(Constant::instance->getChannel(), "vivo");
}

}  // namespace
