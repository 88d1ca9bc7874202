/*
 * Runs the game through app::RunGame with a filled-in command line and judges it by its return
 * code and the files it leaves behind. FixtureLine gives each test a headless start on a small
 * fixture scene, and the test then changes only the fields it is about.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/Game.h"

namespace {

app::CommandLine FixtureLine() {
    app::CommandLine line;
    line.headless = true;
    line.contentDir = std::filesystem::path(SUGARDUEL_TEST_FIXTURES) / "app" / "content";
    line.dataDir = std::filesystem::temp_directory_path() / "sugarduel-run-game-test";
    line.scene = "Empty";
    return line;
}

TEST(RunGame, StopsAtTheFrameOrTimeLimit) {
    // Each pair sets one limit and leaves the other empty: first 3 frames with no time limit, then
    // 0.5 seconds with no frame limit.
    for (const auto& [frames, quitAfter] :
         {std::pair<std::optional<std::int64_t>, std::optional<double>>{3, {}}, {{}, 0.5}}) {
        auto line = FixtureLine();
        line.frames = frames;
        line.quitAfter = quitAfter;
        std::ostringstream out;
        EXPECT_EQ(app::RunGame(line, out), 0);
    }
}

TEST(RunGame, AMissingFirstSceneIsAFailure) {
    auto line = FixtureLine();
    line.scene = "NoSuchScene";
    line.frames = 1;
    std::ostringstream out;
    EXPECT_EQ(app::RunGame(line, out), 1);
}

// One number the JSON reader cannot hold used to abort every start, the file never set aside.
TEST(RunGame, StartsWithASettingsFileItCannotFullyRead) {
    auto line = FixtureLine();
    line.dataDir = std::filesystem::temp_directory_path() / "sugarduel-run-game-bad-settings";
    std::filesystem::remove_all(*line.dataDir);
    std::filesystem::create_directories(*line.dataDir);
    // 1e999 is valid JSON but far above the largest double, about 1.8e308, while "lang" beside it
    // is readable and must survive.
    const std::string bytes = R"({"lang":"en","volume":1e999})";
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the first start reads it.
    std::ofstream(*line.dataDir / "settings.json") << bytes;
    line.frames = 2;
    // The first start sets the bad file aside and leaves one with only the language; the second
    // reads that one and must not set anything aside again.
    for (int start = 0; start < 2; ++start) {
        std::ostringstream out;
        EXPECT_EQ(app::RunGame(line, out), 0);
    }
    std::ifstream kept(*line.dataDir / "settings.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{\n  \"lang\": \"en\"\n}\n");
    std::ifstream setAside(*line.dataDir / "settings.json.bad");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(setAside), {}), bytes);
    EXPECT_FALSE(std::filesystem::exists(*line.dataDir / "settings.json.bad.2"))
        << "the second start found a clean file";
    std::filesystem::remove_all(*line.dataDir);
}

}  // namespace
