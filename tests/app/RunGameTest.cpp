#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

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

}  // namespace
