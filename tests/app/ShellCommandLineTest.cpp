// --channel NAME: the bridge of the authored notice scene leaves test mode as that channel, and
// the title shows that channel's menu.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/ChannelOverride.h"
#include "app/CommandLine.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/channel/Constant.h"

namespace {

app::ParseResult Parse(std::vector<std::string_view> args) {
    return app::ParseCommandLine(std::span<const std::string_view>(args));
}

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

    ASSERT_TRUE(runtime.RunUntil([&] { return runtime.activeSceneName() == "TitleScene"; }, 4.0));
    runtime.Step();
    std::set<std::string> shown;
    engine::Transform& canvas = runtime.world().FindRoot("Canvas")->transform();
    for (const engine::Transform* control : canvas.Find("ChannelMenu")->children()) {
        if (control->gameObject().activeSelf())
            shown.insert(control->gameObject().name());
    }
    if (canvas.Find("AgeBadge")->gameObject().activeSelf())
        shown.insert("AgeBadge");
    EXPECT_EQ(shown, GetParam().shown);
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, ""), 0u);
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Warning, ""), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, ShellChannelFlag,
    ::testing::Values(ChannelCase{"oppo",
                                  {"MoreGameBtn", "YinsiBtn", "KefuBtn", "ExitBtn", "AgeBadge"}},
                      ChannelCase{"overseas", {"ExitBtn"}},
                      ChannelCase{"hw", {"YinsiBtn", "ExitBtn", "AgeBadge", "LangBtn"}},
                      ChannelCase{"none", {"ExitBtn", "AgeBadge"}}));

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
