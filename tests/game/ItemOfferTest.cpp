// Item offers: four options on a unit's tray, at most two picks, the rest destroyed, held items
// in inventory slots, the opponent's two picks, the next round after the later side, and the
// reward offer in the player's turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/GameTypes.h"
#include "game/Scripts/CameraManager.h"
#include "game/Scripts/EnemyAI.h"
#include "game/Scripts/InventorySlot.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/ItemData.h"
#include "game/Scripts/ItemManager.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/UIPopUp.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"
#include "game/ui/VelUIMgr.h"
#include "tests/QuietRuntimeOptions.h"
#include "tests/game/MatchFlowTestHarness.h"

namespace {

using engine::Ref;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kWithinFrame = kFrame + engine::kTimeTolerance;

bool Near(glm::vec3 a, glm::vec3 b) {
    return glm::length(a - b) < 1e-5f;
}

engine::RuntimeOptions OfferOptions() {
    return testsupport::QuietOptions(SUGARDUEL_TEST_FIXTURES "/game/items/content", 5);
}

// The Offers scene: both units with a tray of four option points and five slots, the five item
// kinds on offer, and a camera looking straight down on the player's tray.
class ItemOfferTest : public ::testing::Test {
  protected:
    ItemOfferTest() : runtime(OfferOptions()) { game::RegisterGameTypes(runtime); }

    void SetUp() override { Load(); }

    // The scene afresh, after its first two frames (the units' icons start in the second).
    void Load() {
        if (runtime.activeSceneName().empty()) {
            ASSERT_TRUE(runtime.Boot("Offers")) << Errors();
        } else {
            runtime.RequestSceneLoad("Offers");
            runtime.Step();
        }
        // The pointer starts in a bare corner, over nothing.
        runtime.FindService<engine::InputService>()->MovePointer(glm::vec2(0.0f));
        runtime.RunFrames(2);
        ASSERT_EQ(Rounds()->CurrentState(), RoundStates::SetUp);
    }

    Ref<RoundManager> Rounds() { return RoundManager::Instance(); }
    Ref<Unit> Player() { return UnitManager::Instance()->PlayerUnit(); }
    Ref<Unit> Enemy() { return UnitManager::Instance()->EnemyUnit(); }
    // The round is seen in its boxes: each set-up lays out its round's one box, and no one
    // opens them here.
    std::int32_t Round() {
        return static_cast<std::int32_t>(PillManager::Instance()->CurrentPillContainers().size()) -
               1;
    }
    bool TrayOpen(const Ref<Unit>& unit) {
        return unit->transform()
            .Find("Tray")
            ->gameObject()
            .GetComponent<engine::Animator>()
            ->GetBool("Open");
    }
    engine::Transform& OptionPoint(const Ref<Unit>& unit, int i) {
        return *unit->transform().Find("Tray/Option" + std::to_string(i));
    }
    std::shared_ptr<ItemData> Kind(const char* name) {
        return engine::Resources::Load<ItemData>(std::string("Items/") + name);
    }

    // Items the unit already holds, as if taken in earlier offers.
    void Give(const Ref<Unit>& unit, int count) {
        for (int i = 0; i < count; ++i) {
            const Ref<Item> item = engine::Instantiate(engine::TemplateRef<Item>{"Item_Vaccine"});
            item->SetUpUnit(unit);
            unit->ChosenItems().push_back(item);
            unit->AssignToEmptyInventory(item);
        }
    }
    std::vector<Ref<Item>> Options(const Ref<Unit>& unit) { return unit->ItemOptions(); }

    // The player's release over an item, through the pointer and the main camera.
    void ReleaseOver(const Ref<Item>& item) {
        auto& pointer = *runtime.FindService<engine::InputService>();
        const glm::vec3 centre =
            item->transform().TransformPoint(item->GetComponent<engine::BoxCollider>()->center());
        pointer.MovePointer(glm::vec2(engine::Camera::main()->WorldToScreenPoint(centre)));
        runtime.Step();
        pointer.PressPointer();
        pointer.ReleasePointer();
        runtime.Step();
    }
    void ClickReward() { VelUIMgr::Instance()->rewardBtn->Click(); }

    double Now() const { return runtime.time().time; }
    // Steps until the condition holds; the time since the call, or -1 after the limit.
    double After(const std::function<bool()>& condition, double limit = 10.0) {
        const double start = Now();
        while (!condition()) {
            if (Now() - start > limit)
                return -1.0;
            runtime.Step();
        }
        return Now() - start;
    }
    std::string Errors() {
        std::string errors;
        for (const auto& line : runtime.log().Lines()) {
            if (line.level != engine::LogLevel::Info)
                errors += line.text + "\n";
        }
        return errors;
    }

    engine::Runtime runtime;
};

TEST_F(ItemOfferTest, AnOfferLaysOutFourOptionsAndClosesAfterTwoPicksOrAtFiveItems) {
    struct Case {
        int held;
        int options;  // laid out
        int picks;    // taken before the offer closes
    };
    for (const Case c :
         {Case{0, 4, 2}, Case{1, 4, 2}, Case{3, 4, 2}, Case{4, 4, 1}, Case{5, 0, 0}}) {
        SCOPED_TRACE("holding " + std::to_string(c.held));
        Load();
        const Ref<Unit> player = Player();
        Give(player, c.held);
        player->SpawnItemChoices();
        const auto laid = Options(player);
        ASSERT_EQ(laid.size(), static_cast<std::size_t>(c.options));
        EXPECT_TRUE(TrayOpen(player));
        EXPECT_FALSE(player->HasChosenItemOption());

        for (int pick = 0; pick < c.picks; ++pick) {
            EXPECT_FALSE(player->HasChosenItemOption());
            player->ItemOptions().front()->ChooseItem();
        }
        if (c.picks == 0) {
            // An empty tray closes by itself 1.5 s after it opened.
            EXPECT_NEAR(After([&] { return player->HasChosenItemOption(); }), 1.5, kWithinFrame);
        }
        EXPECT_TRUE(player->HasChosenItemOption());
        EXPECT_FALSE(TrayOpen(player));
        EXPECT_TRUE(player->ItemOptions().empty());
        EXPECT_EQ(player->ChosenItems().size(), static_cast<std::size_t>(c.held + c.picks));
        runtime.Step();
        // The options not taken are gone; the taken ones are held.
        for (std::size_t i = 0; i < laid.size(); ++i)
            EXPECT_EQ(static_cast<bool>(laid[i]), i < static_cast<std::size_t>(c.picks)) << i;
    }
    EXPECT_EQ(Errors(), "");
}

TEST_F(ItemOfferTest, EachOptionLiesOnItsPointBelongsToTheUnitAndCarriesItsKindsTexts) {
    const Ref<Unit> enemy = Enemy();
    enemy->SpawnItemChoices();
    const auto laid = Options(enemy);
    ASSERT_EQ(laid.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Ref<Item>& option = laid[static_cast<std::size_t>(i)];
        EXPECT_EQ(option->transform().parent(), &OptionPoint(enemy, i));
        EXPECT_TRUE(Near(option->transform().position(), OptionPoint(enemy, i).position()));
        EXPECT_EQ(option->AssignedUnit(), enemy);
        const auto popUp = option->GetComponent<UIPopUp>();
        EXPECT_EQ(popUp->PrimaryString(), option->AssignedItemData()->itemName);
        EXPECT_EQ(popUp->SecondaryString(), option->AssignedItemData()->description);
        EXPECT_EQ(popUp->AssignedUnit(), enemy);
        EXPECT_GE(runtime.log().Count(engine::LogLevel::Info,
                                      option->gameObject().templateName() + "随机生成"),
                  1u);
    }
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Info, "随机生成"), 4u);
}

TEST_F(ItemOfferTest, OneKindCanFillSeveralOptionsOfAnOffer) {
    // Two kinds for four options: some kind must come twice.
    ItemManager::Instance()->AvailableItems() = {Kind("Hammer"), Kind("Skip")};
    const Ref<Unit> player = Player();
    player->SpawnItemChoices();
    std::map<std::shared_ptr<ItemData>, int> byKind;
    for (const auto& option : Options(player))
        ++byKind[option->AssignedItemData()];
    EXPECT_EQ(byKind[Kind("Hammer")] + byKind[Kind("Skip")], 4);
    EXPECT_TRUE(byKind[Kind("Hammer")] >= 2 || byKind[Kind("Skip")] >= 2);
}

TEST_F(ItemOfferTest, ThePlayersPicksByPointerAndTheNextRoundWaitsForTheLaterSide) {
    // The enemy closes its offer 2.5 s in; the player closes early or late.
    for (const double playerPicksAt : {0.2, 3.5}) {
        SCOPED_TRACE("the player picks at " + std::to_string(playerPicksAt));
        Load();
        runtime.log().Clear();
        const Ref<Unit> player = Player();
        const Ref<Unit> enemy = Enemy();
        const double start = Now();
        Rounds()->OfferItemState();
        const auto laid = Options(player);
        ASSERT_EQ(laid.size(), 4u);

        runtime.RunFor(playerPicksAt);
        ReleaseOver(laid[2]);
        EXPECT_EQ(runtime.log().Count(engine::LogLevel::Info, "xuanz"), 1u);
        EXPECT_EQ(player->ChosenItems(), std::vector<Ref<Item>>{laid[2]});
        EXPECT_TRUE(TrayOpen(player));
        ReleaseOver(laid[0]);
        const double playerClosed = Now() - start;
        EXPECT_EQ(player->ChosenItems(), (std::vector<Ref<Item>>{laid[2], laid[0]}));
        EXPECT_TRUE(player->HasChosenItemOption());
        EXPECT_FALSE(TrayOpen(player));
        runtime.Step();
        EXPECT_FALSE(laid[1]);
        EXPECT_FALSE(laid[3]);

        const double setUp = After([&] { return Rounds()->CurrentState() == RoundStates::SetUp; });
        ASSERT_GE(setUp, 0.0);
        EXPECT_TRUE(enemy->HasChosenItemOption());
        EXPECT_NEAR(Now() - start, std::max(playerClosed, 2.5) + 1.5, kWithinFrame);
        EXPECT_EQ(Round(), 1);
    }
    EXPECT_EQ(Errors(), "");
}

TEST_F(ItemOfferTest, SlotsFillInTheirAuthoredOrderAndAFreedSlotIsFilledFirst) {
    const Ref<Unit> player = Player();
    const auto& slots = player->InventorySlots();
    ASSERT_EQ(slots.size(), 5u);
    for (std::size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(slots[i]->gameObject().name(), "Slot" + std::to_string(i));
    const auto restsIn = [](const Ref<Item>& item, const Ref<InventorySlot>& slot) {
        return slot->AssignedItem() == item && item->transform().parent() == &slot->transform() &&
               Near(item->transform().position(), slot->transform().position());
    };

    Give(player, 3);
    const auto held = player->ChosenItems();
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(restsIn(held[i], slots[i])) << i;

    // Use begins: out of the held items and the slot, left where it lies.
    player->RemoveItem(held[1]);
    EXPECT_EQ(player->ChosenItems(), (std::vector<Ref<Item>>{held[0], held[2]}));
    EXPECT_FALSE(slots[1]->AssignedItem());
    EXPECT_EQ(held[1]->transform().parent(), &slots[1]->transform());
    EXPECT_EQ(runtime.log().Count(engine::LogLevel::Info, "remove"), 1u);
    Give(player, 1);
    EXPECT_TRUE(restsIn(player->ChosenItems().back(), slots[1]));

    // A destroyed item leaves its slot free.
    engine::Destroy(held[0]->gameObject());
    runtime.Step();
    Give(player, 1);
    EXPECT_TRUE(restsIn(player->ChosenItems().back(), slots[0]));

    // Past the last slot an item stays where it is, still held.
    Give(player, 2);
    ASSERT_TRUE(restsIn(player->ChosenItems().back(), slots[4]));
    player->SpawnItemChoices();  // holding 5: nothing laid out
    ASSERT_TRUE(player->ItemOptions().empty());
    Give(player, 1);
    const Ref<Item> extra = player->ChosenItems().back();
    EXPECT_EQ(extra->transform().parent(), nullptr);
    EXPECT_EQ(player->ChosenItems().size(), 7u);  // the destroyed one still counted
}

TEST_F(ItemOfferTest, TheOpponentPicksTwoOfItsOptionsAtOneAndAHalfAndTwoAndAHalfSeconds) {
    struct Case {
        int held;
        std::vector<double> picks;  // when its held items grow
        double closes;
    };
    for (const Case& c : {Case{0, {1.5, 2.5}, 2.5}, Case{3, {1.5, 2.5}, 2.5}, Case{4, {1.5}, 1.5},
                          Case{5, {}, 1.5}}) {
        SCOPED_TRACE("holding " + std::to_string(c.held));
        Load();
        const Ref<Unit> enemy = Enemy();
        Give(enemy, c.held);
        const double start = Now();
        Rounds()->OfferItemState();
        const auto laid = Options(enemy);

        std::vector<double> picks;
        double closes = -1.0;
        while (Now() - start < 4.0) {
            const std::size_t before = enemy->ChosenItems().size();
            runtime.Step();
            if (enemy->ChosenItems().size() > before)
                picks.push_back(Now() - start);
            if (closes < 0.0 && enemy->HasChosenItemOption())
                closes = Now() - start;
        }
        ASSERT_EQ(picks.size(), c.picks.size());
        for (std::size_t i = 0; i < picks.size(); ++i)
            EXPECT_NEAR(picks[i], c.picks[i], kWithinFrame) << i;
        EXPECT_NEAR(closes, c.closes, kWithinFrame);
        // Its picks are distinct items of its own offer.
        const auto& held = enemy->ChosenItems();
        for (std::size_t i = static_cast<std::size_t>(c.held); i < held.size(); ++i) {
            EXPECT_NE(std::find(laid.begin(), laid.end(), held[i]), laid.end());
            EXPECT_EQ(std::count(held.begin(), held.end(), held[i]), 1);
        }
        // The player has not chosen, so the round waits.
        EXPECT_EQ(Rounds()->CurrentState(), RoundStates::OfferItems);
    }
    EXPECT_EQ(Errors(), "");
}

TEST_F(ItemOfferTest, TheRewardButtonOpensAnOfferOnlyInThePlayersTurn) {
    const Ref<Unit> player = Player();
    ClickReward();  // in the set-up
    EXPECT_EQ(Rounds()->CurrentState(), RoundStates::SetUp);
    Rounds()->EnemysTurn();
    ClickReward();
    EXPECT_EQ(Rounds()->CurrentState(), RoundStates::EnemysTurn);
    EXPECT_TRUE(Options(player).empty());
    Rounds()->OfferItemState();
    ClickReward();
    EXPECT_EQ(Rounds()->CurrentState(), RoundStates::OfferItems);
    EXPECT_EQ(Options(player).size(), 4u);  // the item offer's, and no more

    Load();
    Rounds()->PlayersTurn();
    ClickReward();
    EXPECT_EQ(Rounds()->CurrentState(), RoundStates::rewardTime);
    EXPECT_EQ(CameraManager::Instance()->CurrentCameraType(), CameraType::ItemView);
    EXPECT_EQ(Options(Player()).size(), 4u);
    EXPECT_TRUE(TrayOpen(Player()));
    EXPECT_TRUE(Options(Enemy()).empty());
}

TEST_F(ItemOfferTest, AClosedRewardOfferGivesTheTurnBackHalfASecondLaterAndNeverStartsARound) {
    struct Case {
        int held;
        int picks;  // taken before the offer closes
    };
    for (const Case c : {Case{0, 2}, Case{4, 1}, Case{5, 0}}) {
        SCOPED_TRACE("holding " + std::to_string(c.held));
        Load();
        const Ref<Unit> player = Player();
        Give(player, c.held);
        Rounds()->PlayersTurn();
        runtime.log().Clear();
        ClickReward();
        const auto laid = Options(player);

        for (int pick = 0; pick < c.picks; ++pick) {
            EXPECT_FALSE(player->HasChosenItemOption());
            ReleaseOver(laid[static_cast<std::size_t>(pick)]);
        }
        if (c.picks == 0) {
            // Nothing to take: the empty tray closes by itself.
            EXPECT_TRUE(TrayOpen(player));
            EXPECT_NEAR(After([&] { return player->HasChosenItemOption(); }), 1.5, kWithinFrame);
        }
        EXPECT_TRUE(player->HasChosenItemOption());
        EXPECT_FALSE(TrayOpen(player));
        EXPECT_EQ(player->ChosenItems().size(), static_cast<std::size_t>(c.held + c.picks));
        EXPECT_EQ(Rounds()->CurrentState(), RoundStates::rewardTime);

        const double back =
            After([&] { return Rounds()->CurrentState() != RoundStates::rewardTime; });
        EXPECT_EQ(Rounds()->CurrentState(), RoundStates::PlayersTurn);
        EXPECT_NEAR(back, 0.5, kWithinFrame);
        EXPECT_EQ(CameraManager::Instance()->CurrentCameraType(), CameraType::TableView);
        EXPECT_EQ(runtime.log().Count(engine::LogLevel::Info, "玩家回合"), 1u);
        runtime.RunFor(2.0);
        EXPECT_EQ(Rounds()->CurrentState(), RoundStates::PlayersTurn);
        EXPECT_EQ(Round(), 0);
    }
    EXPECT_EQ(Errors(), "");
}

}  // namespace
