// Whole matches on the authored content, the player's side played by the bot through pointer
// events, the opponent by its own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/PlayerBot.h"
#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/GameTypes.h"
#include "game/Scripts/InventorySlot.h"
#include "game/Scripts/ItemData.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"
#include "tests/QuietRuntimeOptions.h"
#include "tests/game/MatchSceneHarness.h"

namespace {

class MatchEndToEnd : public ::testing::TestWithParam<std::uint32_t> {
  protected:
    engine::Runtime runtime{testsupport::QuietOptions(SUGARDUEL_CONTENT_DIR, GetParam())};

    void SetUp() override {
        game::RegisterGameTypes(runtime);
        runtime.AddService(std::make_unique<app::PlayerBot>(runtime, GetParam()));
        // Every start passes the notice and the title, whose start control the bot presses.
        ASSERT_TRUE(runtime.Boot(game::kFirstScene));
        ASSERT_TRUE(
            runtime.RunUntil([&] { return runtime.activeSceneName() == "MainScene"; }, 30.0));
    }

    RoundStates State() { return RoundManager::Instance()->CurrentState(); }
    std::size_t Lines(const char* text) {
        return runtime.log().Count(engine::LogLevel::Info, text);
    }
    std::string Errors() {
        std::string errors;
        for (const auto& line : runtime.log().Lines()) {
            if (line.level != engine::LogLevel::Info)
                errors += line.text + "\n";
        }
        return errors;
    }
};

TEST_P(MatchEndToEnd, ARoundIsPlayedFromTheFirstBoxThroughTheItemOffer) {
    EXPECT_EQ(State(), RoundStates::SetUp);
    ASSERT_TRUE(runtime.RunUntil([&] { return State() == RoundStates::PlayersTurn; }, 30.0))
        << "the bot opens both boxes of the first round";
    EXPECT_EQ(PillManager::Instance()->CurrentPills().size(), 7u);  // 3 mints and 4 strawberries

    const bool offered = runtime.RunUntil(
        [&] {
            return runtime.activeSceneName() != "MainScene" || State() == RoundStates::OfferItems;
        },
        600.0);
    ASSERT_TRUE(offered);
    if (runtime.activeSceneName() == "MainScene") {
        EXPECT_TRUE(PillManager::Instance()->CurrentPills().empty());
        EXPECT_GE(Lines("玩家回合"), 1u);
        EXPECT_GE(Lines("敌人回合"), 1u);
        EXPECT_GE(Lines("真正使用"), 1u);  // the bot's releases that took a pill

        // Each side takes two of its four options into its first two slots; then the next
        // round is laid out.
        ASSERT_TRUE(runtime.RunUntil([&] { return State() == RoundStates::SetUp; }, 30.0));
        EXPECT_GE(Lines("xuanz"), 2u);  // the bot's releases over its options
        for (const auto& unit : UnitManager::Instance()->AllUnits()) {
            ASSERT_EQ(unit->ChosenItems().size(), 2u);
            EXPECT_TRUE(unit->ItemOptions().empty());
            EXPECT_EQ(unit->InventorySlots().at(0)->AssignedItem(), unit->ChosenItems()[0]);
            EXPECT_EQ(unit->InventorySlots().at(1)->AssignedItem(), unit->ChosenItems()[1]);
        }
        EXPECT_FALSE(PillManager::Instance()->CurrentPillContainers().empty());
    } else {
        EXPECT_EQ(runtime.activeSceneName(), "EndScene");  // a killer ended the match first
    }
    EXPECT_EQ(Errors(), "");
}

TEST_P(MatchEndToEnd, TheEnemysLastHealthEndsTheMatchInTheEndScene) {
    ASSERT_TRUE(runtime.RunUntil([&] { return State() == RoundStates::PlayersTurn; }, 30.0));
    // What the debug key K does: one health point off the enemy, each loss played out in turn,
    // until the match ends. A few more than its health: a health pill may give one back, and a
    // killer it swallows meanwhile may overlap a loss.
    for (int loss = 0; loss < 8 && runtime.activeSceneName() == "MainScene"; ++loss) {
        const auto enemy = UnitManager::Instance()->EnemyUnit();
        const auto handle = enemy->StartRoutine(enemy->UpdateHealth(-1));
        runtime.RunUntil([&] { return !handle.IsRunning(); }, 30.0);
    }
    // The bot presses the end screen's back control soon after, so catch the end scene as it comes.
    EXPECT_TRUE(runtime.RunUntil([&] { return runtime.activeSceneName() == "EndScene"; }, 3.0));
    EXPECT_EQ(Lines("加载结束场景"), 1u);
    EXPECT_EQ(Errors(), "");
}

TEST_P(MatchEndToEnd, TheBotUsesItsItemsInItsTurnAndAimsTheTwoStepOnes) {
    const std::string used = "[autoplay] 玩家使用道具：";
    // Items come with the first offer; a few uses take a match or two.
    ASSERT_TRUE(runtime.RunUntil(
        [&] { return runtime.log().CountContaining(engine::LogLevel::Info, used) >= 4; }, 900.0))
        << Errors();

    const std::vector<std::string> aimed = {ItemData::DrugTest()->itemName,
                                            ItemData::Hammer()->itemName,
                                            ItemData::CopyCat()->itemName};
    std::string turn, turnOfUse, gameUse, awaitingAim;
    for (const auto& line : runtime.log().Lines()) {
        const std::string& text = line.text;
        if (text == "玩家回合" || text == "敌人回合") {
            turn = text;
        } else if (text.rfind("使用", 0) == 0 && text != "使用道具结束") {
            gameUse = text;
            turnOfUse = turn;
        } else if (text.rfind(used, 0) == 0) {
            // The bot's line follows the game's own, written in the player's turn (a skip has
            // passed it on by the time the bot sees it).
            const std::string name = text.substr(used.size());
            EXPECT_EQ(gameUse, "使用" + name);
            EXPECT_EQ(turnOfUse, "玩家回合") << name;
            EXPECT_EQ(awaitingAim, "") << "a use began before the last one was aimed";
            if (std::find(aimed.begin(), aimed.end(), name) != aimed.end())
                awaitingAim = name;
        } else if (!awaitingAim.empty() &&
                   text.rfind("[autoplay] " + awaitingAim + "对准了", 0) == 0) {
            awaitingAim.clear();
        }
    }
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, MatchEndToEnd, ::testing::Values(1u, 2u, 3u));

// The bot aims where it sees its target, as a person does: a candy whose middle something
// covers (here a small board hanging between the view and the candy) is taken by a part that
// shows, not pressed at the covered middle again and again.
using engine::Ref;

class BotAim : public matchscene::MatchSceneTest {};

TEST_F(BotAim, TheBotTakesACandyWhoseMiddleIsCovered) {
    const Ref<Pill> last = Pills()->CurrentPills().front();
    for (const auto& pill : std::vector<Ref<Pill>>(Pills()->CurrentPills())) {
        if (pill == last)
            continue;
        Pills()->RemovePill(pill, false);
        engine::Destroy(pill);
    }
    Settle();
    // The board: four fifths of the way from the view to the candy, over a third of its width.
    const engine::Camera& camera = *engine::Camera::main();
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 middle = last->transform().position();
    auto owned = std::make_unique<engine::GameObject>("Board");
    engine::GameObject& board = *owned;
    board.transform().SetPosition(eye + (middle - eye) * 0.8f);
    board.transform().SetRotation(camera.transform().rotation());
    std::vector<std::unique_ptr<engine::GameObject>> batch;
    batch.push_back(std::move(owned));
    runtime.world().Commit(std::move(batch), runtime.world().activeSceneHandle());
    board.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(0.024f, 0.024f, 0.002f));
    runtime.Step();
    auto& input = *runtime.FindService<engine::InputService>();
    ASSERT_FALSE(input.ObjectUnder(glm::vec2(camera.WorldToScreenPoint(middle))) ==
                 Ref<engine::GameObject>(&last->gameObject()))
        << "the middle is covered";

    runtime.AddService(std::make_unique<app::PlayerBot>(runtime, 7));
    EXPECT_TRUE(runtime.RunUntil([&] { return !last || last->IsChosen(); }, 20.0))
        << "the bot never took the candy";
    EXPECT_EQ(Problems(), "");
}

}  // namespace
