// One authoring fault in the authored content costs only what it breaks: a missing sound clip is
// an error line naming the file and the field, and the match still loads and plays; a scene that
// cannot be built at all is one error line, asked for again or not, and the game stays where it
// was. Each case runs on a copy of the content with the one fault in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/PlayerBot.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "game/DebugKeys.h"
#include "game/GameTypes.h"
#include "game/Scripts/RoundManager.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

// The authored content copied to a folder of its own, with one file edited.
class FaultyContent {
  public:
    FaultyContent(const std::string& name, const std::filesystem::path& file,
                  const std::function<std::string(std::string)>& edit)
        : folder_(std::filesystem::temp_directory_path() /
                  ("sugarduel-fault-" + name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::copy(SUGARDUEL_CONTENT_DIR, folder_,
                              std::filesystem::copy_options::recursive);
        std::ifstream in(folder_ / file);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        in.close();
        const std::string edited = edit(text);
        EXPECT_NE(edited, text) << "the fault went in";
        std::ofstream(folder_ / file, std::ios::trunc) << edited;
    }
    ~FaultyContent() { std::filesystem::remove_all(folder_); }
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string Errors(engine::Runtime& runtime) {
    std::string errors;
    for (const auto& line : runtime.log().Lines()) {
        if (line.level == engine::LogLevel::Error)
            errors += line.text + "\n";
    }
    return errors;
}

TEST(AuthoringFault, AMissingSoundClipIsOneLineAndTheMatchStillPlays) {
    const FaultyContent content("clip", "scenes/MainScene.json", [](std::string scene) {
        return Replaced(scene, "\"soundClip\": \"Sounds/RisingDrone\"",
                        "\"soundClip\": \"Sounds/Nowhere\"");
    });
    engine::Runtime runtime(testsupport::QuietOptions(content.folder(), 2));
    game::RegisterGameTypes(runtime);
    runtime.AddService(std::make_unique<app::PlayerBot>(runtime, 2));
    ASSERT_TRUE(runtime.Boot(game::kFirstScene));

    // The bot presses the title's start once: the match loads at the first press.
    ASSERT_TRUE(runtime.RunUntil([&] { return runtime.activeSceneName() == "MainScene"; }, 10.0))
        << Errors(runtime);
    ASSERT_TRUE(runtime.RunUntil(
        [&] { return RoundManager::Instance()->CurrentState() == RoundStates::PlayersTurn; }, 60.0))
        << "the boxes open and the player's turn begins";
    ASSERT_TRUE(runtime.RunUntil(
        [&] { return RoundManager::Instance()->CurrentState() == RoundStates::EnemysTurn; }, 60.0))
        << "a candy is taken and the turn passes";

    const std::string file = (content.folder() / "scenes" / "MainScene.json").string();
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, file + ": "), 1u)
        << Errors(runtime);
    EXPECT_EQ(runtime.log().CountContaining(
                  engine::LogLevel::Error,
                  "/soundClip: dangling reference: no asset 'Sounds/Nowhere'; the field is left "
                  "empty"),
              1u)
        << Errors(runtime);
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, "was not loaded"), 0u);
}

// The bot presses the title's start again and again; the broken match is told once, not rebuilt
// at every press.
TEST(AuthoringFault, AMatchThatCannotBeBuiltIsOneLineHoweverOftenStartIsPressed) {
    const FaultyContent content("match", "scenes/MainScene.json", [](std::string scene) {
        return Replaced(scene, "\"class\": \"RoundManager\"", "\"class\": \"NoSuchClass\"");
    });
    engine::Runtime runtime(testsupport::QuietOptions(content.folder(), 2));
    game::RegisterGameTypes(runtime);
    runtime.AddService(std::make_unique<app::PlayerBot>(runtime, 2));
    ASSERT_TRUE(runtime.Boot(game::kFirstScene));
    runtime.RunFor(20.0);

    EXPECT_EQ(runtime.activeSceneName(), "TitleScene");
    EXPECT_GE(runtime.log().Count(engine::LogLevel::Info, "加载开始场景"), 10u)
        << "the start was pressed many times";
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, ""), 1u) << Errors(runtime);
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error,
                                            "scene 'MainScene' was not loaded: "),
              1u);
}

TEST(AuthoringFault, ATitleThatCannotBeBuiltIsOneLineAndTheGameWaitsOnTheNotice) {
    const FaultyContent content("title", "scenes/TitleScene.json",
                                [](std::string scene) { return "{" + scene; });
    engine::Runtime runtime(testsupport::QuietOptions(content.folder(), 2));
    game::RegisterGameTypes(runtime);
    runtime.AddService(std::make_unique<app::PlayerBot>(runtime, 2));
    ASSERT_TRUE(runtime.Boot(game::kFirstScene));
    runtime.RunFor(10.0);

    EXPECT_EQ(runtime.activeSceneName(), "health");
    EXPECT_FALSE(runtime.quitRequested());
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, ""), 1u) << Errors(runtime);
    EXPECT_EQ(Errors(runtime).rfind("scene 'TitleScene' was not loaded: " +
                                        (content.folder() / "scenes" / "TitleScene.json").string() +
                                        ": not valid JSON",
                                    0),
              0u)
        << Errors(runtime);
}

TEST(AuthoringFault, AnEndSceneThatCannotBeBuiltIsOneLineAndTheMatchStays) {
    const FaultyContent content("end", "scenes/EndScene.json", [](std::string scene) {
        return Replaced(scene, "\"class\": \"EndScene\"", "\"class\": \"NoSuchClass\"");
    });
    engine::Runtime runtime(testsupport::QuietOptions(content.folder(), 2));
    game::RegisterGameTypes(runtime);
    game::AllowDebugKeys(runtime);
    ASSERT_TRUE(runtime.Boot("MainScene"));
    ASSERT_TRUE(runtime.RunUntil([&] { return runtime.activeSceneName() == "MainScene"; }, 5.0));
    auto& input = *runtime.FindService<engine::InputService>();
    for (int loss = 0; loss < 6; ++loss) {
        input.PressKey(engine::Key::L);
        runtime.Step();
        runtime.RunFor(3.0);
    }
    runtime.RunFor(10.0);

    EXPECT_EQ(runtime.activeSceneName(), "MainScene");
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, ""), 1u) << Errors(runtime);
    EXPECT_EQ(
        runtime.log().CountContaining(engine::LogLevel::Error, "scene 'EndScene' was not loaded: "),
        1u);
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, "unknown class 'NoSuchClass'"),
              1u);
}

}  // namespace
