// The scene loop on the authored content, driven through the pointer and the keyboard as a
// player would: notice → title → match → end screen → title, the states each scene reports to
// the host, what survives the loads, and the restart and debug keys. Then the scene components
// on their own, in a small fixture scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/DebugKeys.h"
#include "game/GameTypes.h"
#include "game/Scripts/MusicManager.h"
#include "game/Scripts/Restart.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"
#include "game/channel/Constant.h"
#include "game/channel/DeepLinkMgr.h"
#include "game/channel/LocalizationManager.h"
#include "tests/PointerTaps.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

engine::RuntimeOptions Options(const char* contentDir) {
    return testsupport::QuietOptions(contentDir, 3);
}

// Started as with --debug-keys: the keys are the tests' quickest way through a match.
class ShellFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        game::RegisterGameTypes(runtime);
        game::AllowDebugKeys(runtime);
        ASSERT_TRUE(runtime.Boot(game::kFirstScene));
    }

    engine::InputService& Input() { return *runtime.FindService<engine::InputService>(); }
    bool RunUntilScene(const char* scene, double seconds = 60.0) {
        return runtime.RunUntil([&] { return runtime.activeSceneName() == scene; }, seconds);
    }
    void Tap(const char* path, const char* root = "Canvas") {
        ASSERT_TRUE(testsupport::TapControl(runtime, root, path)) << path;
        runtime.Step();
    }
    void Key(engine::Key key) {
        Input().PressKey(key);
        runtime.Step();
    }
    // The player's health runs out by the debug key L, one loss after the other.
    void LosePlayerHealth() {
        for (int loss = 0; loss < 4 && runtime.activeSceneName() == "MainScene"; ++loss) {
            Key(engine::Key::L);
            runtime.RunFor(3.0);
        }
    }
    std::vector<std::string> States() {
        std::vector<std::string> states;
        for (const auto& line : runtime.log().Lines()) {
            if (line.text.starts_with("changeState"))
                states.push_back(line.text);
        }
        return states;
    }
    std::string Faults() {
        std::string faults;
        for (const auto& line : runtime.log().Lines()) {
            if (line.level != engine::LogLevel::Info)
                faults += line.text + "\n";
        }
        return faults;
    }

    engine::Runtime runtime{Options(SUGARDUEL_CONTENT_DIR)};
};

TEST_F(ShellFlow, TheScenesFollowEachOtherAndReportTheirStates) {
    runtime.Step();  // test mode answers channel "none": the notice moves on at once
    ASSERT_EQ(runtime.activeSceneName(), "TitleScene");
    runtime.Step();
    EXPECT_EQ(States(), (std::vector<std::string>{"changeState1"}));
    const engine::Ref<Constant> bridge = Constant::instance;
    const engine::Ref<DeepLinkMgr> scheduler = DeepLinkMgr::instance;
    LocalizationManager* const languages = &LocalizationManager::GetInstance();

    Tap("StartBtn");
    ASSERT_TRUE(RunUntilScene("MainScene", 1.0));
    runtime.Step();
    EXPECT_TRUE(runtime.log().Contains(engine::LogLevel::Info, "加载开始场景"));
    EXPECT_EQ(States(), (std::vector<std::string>{"changeState1", "changeState2"}));

    // The match locks the cursor on the enemy's turn; the end screen gives it back.
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    engine::Cursor::SetVisible(false);
    LosePlayerHealth();
    ASSERT_TRUE(RunUntilScene("EndScene", 10.0));
    runtime.Step();
    EXPECT_EQ(States().back(), "changeState3");
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
    EXPECT_TRUE(engine::Cursor::visible());

    Tap("BackBtn");
    ASSERT_TRUE(RunUntilScene("TitleScene", 1.0));
    runtime.Step();
    EXPECT_EQ(States(), (std::vector<std::string>{"changeState1", "changeState2", "changeState3",
                                                  "changeState1"}));

    // What survives: the bridge with its callback receiver, the prompt scheduler, the language
    // manager; the copies the title scene's second load made are gone.
    EXPECT_EQ(Constant::instance, bridge);
    EXPECT_EQ(runtime.world().FindObjectsOfType<Constant>().size(), 1u);
    EXPECT_EQ(DeepLinkMgr::instance, scheduler);
    EXPECT_EQ(runtime.world().FindObjectsOfType<DeepLinkMgr>().size(), 1u);
    EXPECT_EQ(&LocalizationManager::GetInstance(), languages);
    EXPECT_EQ(runtime.log().Count(engine::LogLevel::Info, "Constant Start"), 1u);
    EXPECT_EQ(Faults(), "");
}

TEST_F(ShellFlow, TheLabelsFollowTheStoredLanguageInEveryScene) {
    runtime.RunFrames(2);
    const auto title = [&] {
        return runtime.world()
            .FindRoot("Canvas")
            ->transform()
            .Find("StartBtn/Label")
            ->gameObject()
            .GetComponent<engine::Text>()
            ->text;
    };
    EXPECT_EQ(title(), "开始游戏");
    LocalizationManager::GetInstance().setLang("en");
    runtime.Step();
    EXPECT_EQ(title(), "Start");

    Tap("StartBtn");
    ASSERT_TRUE(RunUntilScene("MainScene", 1.0));
    runtime.RunFrames(2);
    const auto label =
        runtime.world().FindRoot("HUD")->transform().Find("PlayerStatus/HealthLabel");
    EXPECT_EQ(label->gameObject().GetComponent<engine::Text>()->text, "Health");
    EXPECT_EQ(Faults(), "");
}

TEST_F(ShellFlow, TheAmbienceAndBothDroneLayersStartWithTheMatch) {
    runtime.Step();
    Tap("StartBtn");
    ASSERT_TRUE(RunUntilScene("MainScene", 1.0));
    runtime.RunFrames(2);
    const auto music = MusicManager::Instance();
    ASSERT_TRUE(music->RisingDroneSoundInstance());
    ASSERT_TRUE(music->RisingDroneSoundLayer2Instance());
    const auto sounding = [] {
        std::vector<std::string> names;
        for (const auto& source : engine::Audio::PlayingSources())
            names.push_back(source->gameObject().name());
        return names;
    };
    EXPECT_EQ(sounding(),
              (std::vector<std::string>{"SoundEffect_Ambience", "SoundEffect_RisingDrone",
                                        "SoundEffect_RisingDroneLayer2"}));

    // They end with the match scene; the end screen has its sting.
    LosePlayerHealth();
    ASSERT_TRUE(RunUntilScene("EndScene", 10.0));
    EXPECT_EQ(sounding(), (std::vector<std::string>{"SoundEffect_Loss"}));
}

// Sounds ignore the time scale, so the pause holds the match's sounds itself: the drones fall
// silent where they are, stop rising, and go on from there when the game goes on.
TEST_F(ShellFlow, ThePauseHoldsTheMatchsSounds) {
    runtime.Step();
    Tap("StartBtn");
    ASSERT_TRUE(RunUntilScene("MainScene", 1.0));
    runtime.RunFor(1.0);
    const auto music = MusicManager::Instance();
    const auto drone = music->RisingDroneSoundInstance()->audioSource();
    ASSERT_EQ(engine::Audio::PlayingSources().size(), 3u) << "the ambience and the two drones";

    Tap("SettingBtn", "HUD");
    const float heldAt = drone->time();
    const float volume = music->RisingDroneSoundInstance()->GetCurrentVolume();
    runtime.RunFrames(120);
    EXPECT_TRUE(engine::Audio::PlayingSources().empty()) << "nothing sounds during the pause";
    EXPECT_EQ(drone->time(), heldAt);
    EXPECT_EQ(music->RisingDroneSoundInstance()->GetCurrentVolume(), volume);

    Tap("SettingPanel/BackGameBtn", "HUD");
    runtime.RunFrames(30);
    EXPECT_EQ(engine::Audio::PlayingSources().size(), 3u);
    EXPECT_GT(drone->time(), heldAt);
    EXPECT_EQ(Faults(), "");
}

TEST_F(ShellFlow, DebugKeysTakeHealthAndBackspaceRestartsTheMatch) {
    runtime.Step();
    Tap("StartBtn");
    ASSERT_TRUE(RunUntilScene("MainScene", 1.0));
    runtime.RunFrames(2);
    const auto player = UnitManager::Instance()->PlayerUnit();
    const auto enemy = UnitManager::Instance()->EnemyUnit();
    const int playerHealth = player->CurrentHealth();
    const int enemyHealth = enemy->CurrentHealth();

    Input().PressKey(engine::Key::K);
    Input().PressKey(engine::Key::L);
    runtime.Step();
    runtime.RunFor(12.0);  // the enemy's loss plays its fall and the reviver first
    EXPECT_EQ(player->CurrentHealth(), playerHealth - 1);
    EXPECT_EQ(enemy->CurrentHealth(), enemyHealth - 1);

    const auto rounds = RoundManager::Instance();
    Key(engine::Key::Backspace);
    EXPECT_EQ(runtime.activeSceneName(), "MainScene");
    EXPECT_FALSE(rounds) << "the old match is gone";
    runtime.Step();
    EXPECT_EQ(RoundManager::Instance()->CurrentState(), RoundStates::SetUp);
    EXPECT_EQ(UnitManager::Instance()->PlayerUnit()->CurrentHealth(), playerHealth);
    EXPECT_EQ(States().back(), "changeState2");
    EXPECT_EQ(Faults(), "");
}

// In the game players get (no --debug-keys) the keys do nothing at all.
TEST(ShellDebugKeys, WithoutTheFlagTheKeysDoNothing) {
    engine::RuntimeOptions options = Options(SUGARDUEL_CONTENT_DIR);
    engine::Runtime runtime(options);
    game::RegisterGameTypes(runtime);
    ASSERT_TRUE(runtime.Boot("MainScene"));
    ASSERT_TRUE(runtime.RunUntil([&] { return runtime.activeSceneName() == "MainScene"; }, 5.0));
    runtime.RunFrames(2);
    runtime.settings().SetInt("budan7", 1);
    const auto units = UnitManager::Instance();
    const auto rounds = RoundManager::Instance();
    const int playerHealth = units->PlayerUnit()->CurrentHealth();
    const int enemyHealth = units->EnemyUnit()->CurrentHealth();

    auto& input = *runtime.FindService<engine::InputService>();
    for (const engine::Key key :
         {engine::Key::K, engine::Key::L, engine::Key::Backspace, engine::Key::Delete}) {
        input.PressKey(key);
        runtime.Step();
    }
    runtime.RunFor(12.0);
    EXPECT_EQ(units->PlayerUnit()->CurrentHealth(), playerHealth);
    EXPECT_EQ(units->EnemyUnit()->CurrentHealth(), enemyHealth);
    EXPECT_TRUE(rounds) << "the match was not restarted";
    EXPECT_EQ(runtime.settings().GetInt("budan7"), 1) << "the order records stay";
}

// ---- The scene components on their own

class ShellSceneComponents : public ::testing::Test {
  protected:
    void SetUp() override {
        game::RegisterGameTypes(runtime);
        game::AllowDebugKeys(runtime);
        ASSERT_TRUE(runtime.Boot("health"));
        runtime.Step();  // channel "none": on to the title at once
        runtime.RequestSceneLoad("Other");
        runtime.RunFrames(2);
        ASSERT_EQ(runtime.activeSceneName(), "Other");
    }

    engine::Runtime runtime{Options(SUGARDUEL_TEST_FIXTURES "/game/shell/content")};
};

TEST_F(ShellSceneComponents, ASceneOtherThanMatchOrEndReportsNothing) {
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Info, "changeState"), 0u);
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, ""), 0u);
}

TEST_F(ShellSceneComponents, BackspaceReloadsTheSceneThatCarriesRestart) {
    engine::Transform& spinner = runtime.world().FindRoot("Spinner")->transform();
    runtime.RunFor(1.0);
    const glm::quat tilted = glm::quat(glm::radians(glm::vec3(90.0f, 0.0f, 0.0f)));
    const glm::quat expected = tilted * glm::angleAxis(glm::radians(30.5f), glm::vec3(0, 1, 0));
    // One frame of turning is half a degree; the tolerance is that.
    EXPECT_GT(std::abs(glm::dot(spinner.localRotation(), expected)), 0.99999f)
        << "30 degrees a second about its own vertical axis";

    runtime.FindService<engine::InputService>()->PressKey(engine::Key::Backspace);
    runtime.Step();
    EXPECT_EQ(runtime.activeSceneName(), "Other");
    EXPECT_EQ(runtime.world().FindObjectsOfType<Restart>().size(), 1u);
    EXPECT_GT(std::abs(glm::dot(runtime.world().FindRoot("Spinner")->transform().localRotation(),
                                tilted)),
              0.9999f)
        << "back to its start";
}

}  // namespace
