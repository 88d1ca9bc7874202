// The sugarduel executable run headless as a player or a script runs it: --scene, --channel and
// --rewards do what they say, and a language stored by one run is the next run's on every channel.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

namespace {

struct GameOutput {
    int status = -1;
    std::string output;  // the log and the executable's own lines
};

#ifdef SUGARDUEL_EXECUTABLE
GameOutput RunGame(const std::string& arguments) {
    const std::string command =
        std::string(SUGARDUEL_EXECUTABLE) + " --headless --seed 3 " + arguments + " 2>&1";
    GameOutput run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 4096> chunk{};
    while (const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), pipe))
        run.output.append(chunk.data(), got);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
#endif

TEST(CommandLineRun, SceneStartsThereAfterTheNotice) {
#ifndef SUGARDUEL_EXECUTABLE
    GTEST_SKIP() << "this build has no sugarduel executable to run";
#else
    // Each scene tells the host which it is; the notice comes first in every run.
    const struct {
        const char* scene;
        const char* state;
    } cases[] = {{"TitleScene", "changeState1"},
                 {"MainScene", "changeState2"},
                 {"EndScene", "changeState3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        const GameOutput run = RunGame(std::string("--frames 30 --scene ") + c.scene);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("Constant Start"), std::string::npos) << "the notice's bridge";
        EXPECT_NE(run.output.find(std::string(c.state) + "\n"), std::string::npos) << run.output;
        for (const char* other : {"changeState1\n", "changeState2\n", "changeState3\n"}) {
            if (std::string(other) != std::string(c.state) + "\n") {
                EXPECT_EQ(run.output.find(other), std::string::npos) << other << run.output;
            }
        }
    }
#endif
}

// The channel line names the channel the game goes on with; with rewards offered, the title
// shows its reward and order controls and the reward prompt comes up.
TEST(CommandLineRun, ChannelAndRewardsAreTheOnesInUse) {
#ifndef SUGARDUEL_EXECUTABLE
    GTEST_SKIP() << "this build has no sugarduel executable to run";
#else
    const GameOutput plain = RunGame("--frames 10");
    ASSERT_EQ(plain.status, 0) << plain.output;
    EXPECT_NE(plain.output.find("getChannel：none"), std::string::npos) << plain.output;
    EXPECT_EQ(plain.output.find("getChannel：xiaomi"), std::string::npos) << plain.output;

    const GameOutput rewards = RunGame("--channel oppo --rewards --quit-after 10");
    ASSERT_EQ(rewards.status, 0) << rewards.output;
    EXPECT_NE(rewards.output.find("getChannel：oppo"), std::string::npos);
    EXPECT_EQ(rewards.output.find("getChannel：none"), std::string::npos);
    EXPECT_NE(rewards.output.find("getReward：True"), std::string::npos);
    EXPECT_NE(rewards.output.find("getOrder：True"), std::string::npos);
    EXPECT_NE(rewards.output.find("开始显示奖励面板"), std::string::npos) << rewards.output;
    EXPECT_EQ(rewards.output.find("当前方向的奖励面板未赋值"), std::string::npos);

    const GameOutput alone = RunGame("--rewards --frames 1");
    EXPECT_EQ(alone.status, 2);
    EXPECT_NE(alone.output.find("--rewards: needs --channel NAME"), std::string::npos);
#endif
}

// A language stored by an earlier run is not put back to the channel's by the next one.
TEST(CommandLineRun, AStoredLanguageStaysOnEveryChannel) {
#ifndef SUGARDUEL_EXECUTABLE
    GTEST_SKIP() << "this build has no sugarduel executable to run";
#else
    for (const char* channel : {"", "none", "xiaomi", "vivo", "oppo", "hw", "hwedu", "overseas"}) {
        for (const char* stored : {"en", "zh"}) {
            const std::string name = *channel ? channel : "test-mode";
            SCOPED_TRACE(name + " " + stored);
            const auto folder = std::filesystem::temp_directory_path() /
                                ("sugarduel-stored-language-" + name + "-" + stored + "-" +
                                 std::to_string(getpid()));
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            std::ofstream(folder / "settings.json") << nlohmann::json{{"lang", stored}}.dump();

            const std::string channelFlag = *channel ? std::string("--channel ") + channel : "";
            const GameOutput run =
                RunGame("--quit-after 4 --data-dir " + folder.string() + " " + channelFlag);
            ASSERT_EQ(run.status, 0) << run.output;
            std::ifstream in(folder / "settings.json");
            const auto settings = nlohmann::json::parse(in);
            EXPECT_EQ(settings.value("lang", ""), stored);
            std::filesystem::remove_all(folder);
        }
    }
#endif
}

}  // namespace
