// The opponent's level and the rounds' deals, chosen as a player chooses them: through the
// pointer on the title and in the pause panel, stored, kept by the match under way, shown on
// the end screen, in both languages.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/DebugKeys.h"
#include "game/GameTypes.h"
#include "game/Scripts/EnemyAI.h"
#include "game/Scripts/PillManager.h"
#include "game/channel/LocalizationManager.h"
#include "tests/PointerTaps.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

class MatchChoices : public ::testing::Test {
  protected:
    void SetUp() override {
        game::RegisterGameTypes(runtime);
        game::AllowDebugKeys(runtime);  // the quickest way to a match's end
        ASSERT_TRUE(runtime.Boot(game::kFirstScene));
        ASSERT_TRUE(RunUntilScene("TitleScene"));
        runtime.Step();
    }
    void TearDown() override {
        LocalizationManager::GetInstance().setLang(LocalizationManager::chinese);
    }

    bool RunUntilScene(const char* scene, double seconds = 60.0) {
        return runtime.RunUntil([&] { return runtime.activeSceneName() == scene; }, seconds);
    }
    void Tap(const std::string& path, const char* root = "Canvas") {
        ASSERT_TRUE(testsupport::TapControl(runtime, root, path)) << path;
        runtime.Step();
        runtime.Step();  // the label follows in the frame after
    }
    std::string Label(const std::string& button, const char* root = "Canvas") {
        const auto control = testsupport::FindControl(runtime, root, button + "/Label");
        return control ? control->GetComponent<engine::Text>()->text : std::string("(none)");
    }
    std::string Stored(const char* key) { return runtime.settings().GetString(key); }
    void LoseTheMatch() {
        for (int loss = 0; loss < 4 && runtime.activeSceneName() == "MainScene"; ++loss) {
            runtime.FindService<engine::InputService>()->PressKey(engine::Key::L);
            runtime.Step();
            runtime.RunFor(3.0);
        }
        ASSERT_TRUE(RunUntilScene("EndScene"));
        runtime.RunFor(1.0);
    }
    std::string Faults() {
        std::string faults;
        for (const auto& line : runtime.log().Lines()) {
            if (line.level != engine::LogLevel::Info)
                faults += line.text + "\n";
        }
        return faults;
    }

    engine::Runtime runtime{testsupport::QuietOptions(SUGARDUEL_CONTENT_DIR, 4)};
};

TEST_F(MatchChoices, ChosenOnTheTitleInThePausePanelAndShownAtTheEnd) {
    // A fresh store: the default choices, nothing written yet.
    EXPECT_EQ(Label("LevelBtn"), "难度：普通");
    EXPECT_EQ(Label("RoundsBtn"), "回合：多变");
    EXPECT_EQ(Stored("difficulty"), "");

    const struct {
        const char* stored;
        const char* shown;
    } levelTaps[] = {{"hard", "难度：困难"},
                     {"easy", "难度：简单"},
                     {"normal", "难度：普通"},
                     {"hard", "难度：困难"}};
    for (const auto& tap : levelTaps) {
        Tap("LevelBtn");
        EXPECT_EQ(Stored("difficulty"), tap.stored);
        EXPECT_EQ(Label("LevelBtn"), tap.shown);
    }
    Tap("RoundsBtn");
    EXPECT_EQ(Stored("rounds"), "classic");
    EXPECT_EQ(Label("RoundsBtn"), "回合：经典");

    Tap("StartBtn");
    ASSERT_TRUE(RunUntilScene("MainScene", 2.0));
    runtime.RunFrames(2);
    EXPECT_EQ(EnemyAI::Instance()->Difficulty(), MatchOptions::Difficulty::Hard);

    // In the pause panel the choice is the next match's; this one keeps its opponent.
    Tap("SettingBtn", "HUD");
    EXPECT_EQ(Label("SettingPanel/LevelBtn", "HUD"), "下局难度：困难");
    EXPECT_EQ(Label("SettingPanel/RoundsBtn", "HUD"), "下局回合：经典");
    Tap("SettingPanel/LevelBtn", "HUD");
    Tap("SettingPanel/RoundsBtn", "HUD");
    EXPECT_EQ(Stored("difficulty"), "easy");
    EXPECT_EQ(Stored("rounds"), "varied");
    EXPECT_EQ(Label("SettingPanel/LevelBtn", "HUD"), "下局难度：简单");
    EXPECT_EQ(Label("SettingPanel/RoundsBtn", "HUD"), "下局回合：多变");
    Tap("SettingPanel/BackGameBtn", "HUD");
    EXPECT_EQ(EnemyAI::Instance()->Difficulty(), MatchOptions::Difficulty::Hard);

    LoseTheMatch();
    const auto figures = testsupport::FindControl(runtime, "Canvas", "Figures");
    ASSERT_NE(figures, nullptr);
    const std::string shown = figures->GetComponent<engine::Text>()->text;
    EXPECT_EQ(shown.substr(shown.rfind('\n') + 1), "难度：困难");
    LocalizationManager::GetInstance().setLang(LocalizationManager::english);
    runtime.Step();
    const std::string english = figures->GetComponent<engine::Text>()->text;
    EXPECT_EQ(english.substr(english.rfind('\n') + 1), "Level: Hard");

    // Back on the title, in English: the stored choices, and the next match plays them.
    Tap("BackBtn");
    ASSERT_TRUE(RunUntilScene("TitleScene", 2.0));
    runtime.RunFrames(2);
    EXPECT_EQ(Label("LevelBtn"), "Level: Easy");
    EXPECT_EQ(Label("RoundsBtn"), "Rounds: Varied");
    Tap("StartBtn");
    ASSERT_TRUE(RunUntilScene("MainScene", 2.0));
    runtime.RunFrames(2);
    EXPECT_EQ(EnemyAI::Instance()->Difficulty(), MatchOptions::Difficulty::Easy);
    EXPECT_EQ(PillManager::Instance()->Deals(), MatchOptions::Deals::Varied);
    Tap("SettingBtn", "HUD");
    EXPECT_EQ(Label("SettingPanel/LevelBtn", "HUD"), "Next match: Easy");
    EXPECT_EQ(Label("SettingPanel/RoundsBtn", "HUD"), "Next rounds: Varied");
    EXPECT_EQ(Faults(), "");
}

// A hand-edited store may hold anything: an unknown or mistyped choice reads as the default
// and is replaced only when the player chooses.
TEST_F(MatchChoices, AStoredValueThatIsNoChoiceReadsAsTheDefault) {
    runtime.settings().SetString("difficulty", "impossible");
    runtime.settings().SetInt("rounds", 3);
    runtime.Step();
    runtime.Step();
    EXPECT_EQ(Label("LevelBtn"), "难度：普通");
    EXPECT_EQ(Label("RoundsBtn"), "回合：多变");
    EXPECT_EQ(Stored("difficulty"), "impossible");
    Tap("LevelBtn");
    EXPECT_EQ(Stored("difficulty"), "hard");
}

}  // namespace
