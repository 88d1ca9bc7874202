// Using items in the player's turn on the authored match scene, through the pointer: taking a
// two-step item up and aiming it at a pill or an item, the items that act at once, the use hook
// from each item's own animation, and the holding queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/GameTypes.h"
#include "game/Scripts/InventorySlot.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/ItemAnimator.h"
#include "game/Scripts/ItemData.h"
#include "game/Scripts/ItemManager.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillContainer.h"
#include "game/Scripts/PillData.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/UIPopUp.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"
#include "tests/game/MatchSceneHarness.h"

namespace {

using engine::Ref;

using matchscene::Holds;
using matchscene::Near;

template <class T>
std::size_t Occurrences(const std::vector<Ref<T>>& list, const Ref<T>& entry) {
    return static_cast<std::size_t>(std::count(list.begin(), list.end(), entry));
}

class ItemUseTest : public matchscene::MatchSceneTest {};

// Taking up: each two-step kind leaves the player's items and its slot at once and waits in
// the hand, without the animation flag; the player's other items are then out of reach.
TEST_F(ItemUseTest, TwoStepItemsAreTakenUpIntoTheHandAndBlockTheOtherItems) {
    for (const auto& kind : {ItemData::DrugTest(), ItemData::Hammer(), ItemData::CopyCat()}) {
        SCOPED_TRACE(kind->itemName);
        ASSERT_TRUE(kind->isTwoStepItem);
        const Ref<Item> item = Give(Player(), kind);
        const Ref<Item> other = Give(Player(), ItemData::Vaccine());
        const Ref<InventorySlot> slot = Player()->InventorySlots().front();
        ASSERT_EQ(slot->AssignedItem(), item);
        const glm::vec3 scale = item->transform().localScale();

        ASSERT_TRUE(Release(item));
        EXPECT_EQ(Lines("使用" + kind->itemName), 1u);
        EXPECT_EQ(Player()->CurrentlyUsingItem(), item);
        EXPECT_FALSE(Holds(Player()->ChosenItems(), item));
        EXPECT_FALSE(slot->AssignedItem());
        EXPECT_FALSE(Rounds()->AnimationPlaying());
        EXPECT_TRUE(Near(item->transform().position(), Player()->UseItemPosition()->position()));
        EXPECT_TRUE(
            Near(item->transform().localScale(), scale * (kind->scaleWhenInUse ? 2.f : 1.f)));

        // Another item of the player's stays where it is while one is in hand.
        if (kind != ItemData::CopyCat()) {
            ASSERT_TRUE(Release(other));
            EXPECT_EQ(Lines("使用" + ItemData::Vaccine()->itemName), 0u);
            EXPECT_TRUE(Holds(Player()->ChosenItems(), other));
        }
        // Put away for the next kind.
        Player()->SetCurrentlyUsingItem({});
        engine::Destroy(item);
        Player()->RemoveItem(other);
        engine::Destroy(other);
        runtime.Step();
    }
    EXPECT_EQ(State(), RoundStates::PlayersTurn);
    EXPECT_EQ(Problems(), "");
}

struct DrugTestCase {
    const char* name;
    const char* kind;
    bool killer;
    bool health;
    const char* verdict;
    std::size_t othersKnownSafe;
    const char* display;  // what the test's display shows
};

class DrugTestUse : public ItemUseTest, public ::testing::WithParamInterface<DrugTestCase> {};

// The drug test aimed at a pill: the player learns what it is, and for a killer that the rest
// of its kind are safe; the pop-up, the candy's look and the test's display tell the result;
// the candy goes back to the table and the turn stays with the player.
TEST_P(DrugTestUse, RevealsThePillToThePlayer) {
    const DrugTestCase& c = GetParam();
    const Ref<Pill> pill = OnePill(c.kind, c.killer, c.health);
    ASSERT_TRUE(pill);
    const glm::vec3 restingPlace = pill->transform().position();
    const Ref<Item> test = Give(Player(), ItemData::DrugTest());
    ASSERT_TRUE(Release(test));
    ASSERT_EQ(Player()->CurrentlyUsingItem(), test);
    const auto display = test->GetComponentInChildren<engine::MeshRenderer>();

    ASSERT_TRUE(Release(pill));
    EXPECT_EQ(Lines("真正使用"), 1u);
    EXPECT_TRUE(Rounds()->AnimationPlaying());
    EXPECT_TRUE(pill->RB()->isKinematic());
    EXPECT_TRUE(Near(pill->transform().position(), test->ItemOrPillSpawnPosition()->position()));
    EXPECT_EQ(test->AssignedPill(), pill);

    // The test's own animation calls its use hook before the routine's second wait ends.
    ASSERT_GT(TimeWhen([&] { return !test; }), 0.0);
    EXPECT_EQ(Lines("动画中调用"), 1u);
    EXPECT_FALSE(Rounds()->AnimationPlaying());
    EXPECT_FALSE(Player()->CurrentlyUsingItem());

    ASSERT_GT(TimeWhen([&] { return !pill->RB()->isKinematic(); }), 0.0);
    const auto& safe = Player()->KnownSafePills();
    const auto& killers = Player()->KnownKillerPills();
    EXPECT_EQ(Occurrences(killers, pill), c.killer ? 1u : 0u);
    EXPECT_EQ(Occurrences(safe, pill), c.killer ? 0u : 1u);
    EXPECT_EQ(safe.size() + killers.size(), 1u + c.othersKnownSafe);
    for (const auto& other : safe)
        EXPECT_EQ(other->AssignedPillData(), pill->AssignedPillData());
    EXPECT_TRUE(Enemy()->KnownSafePills().empty());
    EXPECT_TRUE(Enemy()->KnownKillerPills().empty());

    const auto popUp = pill->GetComponent<UIPopUp>();
    EXPECT_EQ(popUp->PrimaryString(), "这粒糖果是:");
    EXPECT_EQ(popUp->SecondaryString(), c.verdict);
    EXPECT_TRUE(Near(pill->transform().position(), restingPlace + glm::vec3(0, 0.5f, 0)));
    EXPECT_EQ(State(), RoundStates::PlayersTurn);
    EXPECT_EQ(Pills()->CurrentPills().size(), 7u);
    const auto look = engine::Resources::Load<engine::Material>(c.killer ? "Materials/PillSad"
                                                                         : "Materials/PillHappy");
    EXPECT_EQ(pill->MeshRenderer()->sharedMaterial(), look);
    EXPECT_EQ(Problems(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Pills, DrugTestUse,
    ::testing::Values(DrugTestCase{"Killer", "薄荷糖", true, false, "致命", 2, "DrugTestNegative"},
                      DrugTestCase{"Safe", "草莓软糖", false, false, "安全", 0, "DrugTestPositive"},
                      DrugTestCase{"Health", "草莓软糖", false, true, "安全", 0,
                                   "DrugTestPositive"}),
    [](const auto& info) { return std::string(info.param.name); });

// The display in the hook's frame, before the test is gone: its third slot shows the result,
// and only on a test the player owns.
TEST_P(DrugTestUse, TheDisplayShowsTheResultOnThePlayersTestOnly) {
    const DrugTestCase& c = GetParam();
    const Ref<Pill> pill = OnePill(c.kind, c.killer, c.health);
    for (const auto& owner : {Player(), Enemy()}) {
        const Ref<Item> test = Give(owner, ItemData::DrugTest());
        test->AssignPill(pill);
        const auto animator = test->GetComponentInChildren<ItemAnimator>();
        const auto display =
            test->transform().Find("Mesh/Model/Display")->GetComponent<engine::MeshRenderer>();
        const auto before = display->sharedMaterials();
        ASSERT_EQ(before.size(), 3u);
        animator->UseItem();
        const auto after = display->sharedMaterials();
        if (owner == Player()) {
            EXPECT_EQ(after[2], engine::Resources::Load<engine::Material>(
                                    std::string("Materials/") + c.display));
        } else {
            EXPECT_EQ(after[2], before[2]);
        }
        runtime.Step();
        EXPECT_FALSE(test);
    }
}

// The hammer aimed at a pill: the pill leaves the table and everyone's knowledge one frame
// after the hammer lands on it, the turn stays with the player, and the hammer's hook then
// empties the hand and clears the flag.
TEST_F(ItemUseTest, TheHammerDestroysAPillAndTheTurnStaysWithThePlayer) {
    const Ref<Pill> pill = OnePill("薄荷糖", true, false);
    Enemy()->AddKnownKillerPill(pill);
    const Ref<Item> hammer = Give(Player(), ItemData::Hammer());
    ASSERT_TRUE(Release(hammer));
    const glm::vec3 place = pill->transform().position();
    ASSERT_TRUE(Release(pill));
    EXPECT_TRUE(pill);
    runtime.Step();
    EXPECT_FALSE(pill);  // gone at the end of the frame after the hammer arrived
    EXPECT_TRUE(Near(hammer->transform().position(), place));
    EXPECT_EQ(Pills()->CurrentPills().size(), 6u);
    EXPECT_TRUE(Enemy()->KnownKillerPills().empty());
    EXPECT_EQ(State(), RoundStates::PlayersTurn);
    EXPECT_TRUE(Rounds()->AnimationPlaying());
    EXPECT_EQ(Player()->CurrentlyUsingItem(), hammer);

    ASSERT_GT(TimeWhen([&] { return !hammer; }), 0.0);
    EXPECT_FALSE(Rounds()->AnimationPlaying());
    EXPECT_FALSE(Player()->CurrentlyUsingItem());
    EXPECT_EQ(State(), RoundStates::PlayersTurn);

    // The player still takes a pill of their own choosing.
    Settle();
    ASSERT_TRUE(Release(Pills()->CurrentPills().front()));
    EXPECT_TRUE(Rounds()->AnimationPlaying());
    EXPECT_EQ(Problems(), "");
}

// The hammer on the last pill ends the round: the items are offered, the turn does not pass.
TEST_F(ItemUseTest, TheHammerOnTheLastPillStartsTheItemOffer) {
    while (Pills()->CurrentPills().size() > 1) {
        const auto pill = Pills()->CurrentPills().back();
        Pills()->RemovePill(pill, false);
        engine::Destroy(pill);
    }
    runtime.Step();
    const Ref<Pill> last = Pills()->CurrentPills().front();
    const Ref<Item> hammer = Give(Player(), ItemData::Hammer());
    ASSERT_TRUE(Release(hammer));
    ASSERT_TRUE(Release(last));
    runtime.Step();
    EXPECT_FALSE(last);
    EXPECT_EQ(State(), RoundStates::OfferItems);
    EXPECT_EQ(Lines("敌人回合"), 0u);
    EXPECT_EQ(Problems(), "");
}

// A hammer whose blow has begun is spent: it can no longer go back, so the offer its last pill
// starts counts only the four items left in the slots and lays out four options, for the
// player (aiming through the pointer) and for the opponent (whose last pill is its kind's killer).
TEST_F(ItemUseTest, AHammerSpentOnTheLastPillIsNotCountedInTheOffer) {
    for (bool enemy : {false, true}) {
        SCOPED_TRACE(enemy ? "the opponent's hammer" : "the player's hammer");
        if (enemy) {
            // A new match, its boxes opened as before.
            runtime.RequestSceneLoad("MainScene");
            runtime.RunFrames(2);
            while (!Pills()->CurrentPillContainers().empty()) {
                ASSERT_TRUE(
                    Release(Pills()->CurrentPillContainers().front()->transform().position()));
                runtime.Step();
            }
            ASSERT_EQ(State(), RoundStates::PlayersTurn);
            Settle();
        }
        const Ref<Pill> last = OnePill("薄荷糖", true, false);
        while (Pills()->CurrentPills().size() > 1) {
            const auto pill = Pills()->CurrentPills().front() == last
                                  ? Pills()->CurrentPills().back()
                                  : Pills()->CurrentPills().front();
            Pills()->RemovePill(pill, false);
            engine::Destroy(pill);
        }
        runtime.Step();
        const Ref<Unit> user = enemy ? Enemy() : Player();
        const Ref<Item> hammer = Give(user, ItemData::Hammer());
        for (int i = 0; i < 4; ++i)
            Give(user, ItemData::Vaccine());
        ASSERT_EQ(user->ChosenItems().size(), 5u);
        if (enemy) {
            // The player passes the turn; the opponent's item pass hammers the last killer.
            const Ref<Item> skip = Give(Player(), ItemData::Skip());
            ASSERT_TRUE(Release(skip));
            ASSERT_EQ(State(), RoundStates::EnemysTurn);
            ASSERT_GT(TimeWhen([&] { return State() == RoundStates::OfferItems; }, 20.0), 0.0);
        } else {
            ASSERT_TRUE(Release(hammer));
            ASSERT_TRUE(Release(last));
            runtime.Step();
            ASSERT_EQ(State(), RoundStates::OfferItems);
        }
        EXPECT_FALSE(last);
        EXPECT_EQ(user->ChosenItems().size(), 4u);
        EXPECT_EQ(user->ItemOptions().size(), 4u) << "four left in the slots: four options";
        EXPECT_EQ(Problems(), "");
    }
}

// A pill swallowed with the hammer in the taker's hand has no effect; it still leaves the
// table and the turn still passes.
TEST_F(ItemUseTest, APillSwallowedWithTheHammerInHandHasNoEffect) {
    const Ref<Item> hammer = Give(Player(), ItemData::Hammer());
    ASSERT_TRUE(Release(hammer));
    const Ref<Pill> killer = OnePill("薄荷糖", true, false);
    const std::int32_t health = Player()->CurrentHealth();
    killer->ChoosePill();
    ASSERT_GT(TimeWhen([&] { return !killer; }), 0.0);
    EXPECT_EQ(Player()->CurrentHealth(), health);
    EXPECT_EQ(State(), RoundStates::EnemysTurn);
}

struct CopyCase {
    const char* name;
    bool enemysItem;
};

class CopyCatUse : public ItemUseTest, public ::testing::WithParamInterface<CopyCase> {};

// The copy-cat aimed at an item of either side: a new item of that kind joins the player's
// items and, after 2 s, a free slot; the aimed item stays with its owner; the copy-cat leaves
// the hand then and its object 2 s later. While it is in hand the pills ignore the pointer.
TEST_P(CopyCatUse, CopiesTheAimedItemIntoThePlayersItems) {
    const Ref<Unit> owner = GetParam().enemysItem ? Enemy() : Player();
    const Ref<Item> aimed = Give(owner, ItemData::Vaccine());
    const Ref<Item> copyCat = Give(Player(), ItemData::CopyCat());
    ASSERT_TRUE(Release(copyCat));
    ASSERT_EQ(Player()->CurrentlyUsingItem(), copyCat);

    const Ref<Pill> pill = Pills()->CurrentPills().front();
    ASSERT_TRUE(Release(pill));
    EXPECT_EQ(Lines("真正使用"), 0u);
    EXPECT_FALSE(pill->RB()->isKinematic());

    const std::size_t held = Player()->ChosenItems().size();
    ASSERT_TRUE(Release(aimed));
    const double copied = Now();
    EXPECT_EQ(Lines("复制的道具"), 1u);
    EXPECT_TRUE(Rounds()->AnimationPlaying());
    ASSERT_EQ(Player()->ChosenItems().size(), held + 1);
    const Ref<Item> copy = Player()->ChosenItems().back();
    EXPECT_FALSE(copy == aimed);
    EXPECT_EQ(copy->AssignedItemData(), ItemData::Vaccine());
    EXPECT_EQ(copy->AssignedUnit(), Player());
    EXPECT_EQ(copy->GetComponent<UIPopUp>()->AssignedUnit(), Player());
    EXPECT_TRUE(Near(copy->transform().localScale(), glm::vec3(0.5f)));
    EXPECT_TRUE(Holds(owner->ChosenItems(), aimed));

    // A second release while the copy is under way copies nothing more.
    ASSERT_TRUE(Release(aimed));
    EXPECT_EQ(Player()->ChosenItems().size(), held + 1);

    const double done = TimeWhen([&] { return !Rounds()->AnimationPlaying(); });
    EXPECT_NEAR(done - copied, 2.0, 0.05);
    EXPECT_FALSE(Player()->CurrentlyUsingItem());
    EXPECT_TRUE(Near(copy->transform().localScale(), glm::vec3(1.0f)));
    const auto slots = Player()->InventorySlots();
    EXPECT_TRUE(std::any_of(slots.begin(), slots.end(),
                            [&](const auto& slot) { return slot->AssignedItem() == copy; }));
    // Its own animation's hook or the scheduled destruction, whichever comes first.
    const double gone = TimeWhen([&] { return !copyCat; });
    EXPECT_GT(gone, 0.0);
    EXPECT_LE(gone - done, 2.0 + 0.05);
    EXPECT_EQ(State(), RoundStates::PlayersTurn);
    EXPECT_TRUE(ItemManager::Instance()->HasVaccine(Player()));
    EXPECT_EQ(Problems(), "");
}

INSTANTIATE_TEST_SUITE_P(Owners, CopyCatUse,
                         ::testing::Values(CopyCase{"EnemysItem", true},
                                           CopyCase{"PlayersOwnItem", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The skip acts at once: the turn goes to the enemy, the flag holds for a second, and the
// object is gone 2 s after use, before its animation would switch the turn back.
TEST_F(ItemUseTest, TheSkipPassesTheTurnAtOnce) {
    const Ref<Item> skip = Give(Player(), ItemData::Skip());
    ASSERT_TRUE(Release(skip));
    const double used = Now();
    EXPECT_EQ(Lines("使用" + ItemData::Skip()->itemName), 1u);
    EXPECT_FALSE(Holds(Player()->ChosenItems(), skip));
    EXPECT_EQ(State(), RoundStates::EnemysTurn);
    EXPECT_EQ(Pills()->CurrentPills().size(), 7u);
    EXPECT_TRUE(Near(skip->transform().position(), Player()->GrabPosition()->position()));

    const double ended = TimeWhen([&] { return Lines("使用道具结束") == 1; });
    EXPECT_NEAR(ended - used, 1.0, 0.05);
    const double gone = TimeWhen([&] { return !skip; });
    EXPECT_NEAR(gone - used, 2.0, 0.05);
    EXPECT_EQ(Lines("动画中调用"), 0u);
    EXPECT_EQ(State(), RoundStates::EnemysTurn);
    EXPECT_EQ(Problems(), "");
}

// The vaccine acts at once at the unit's vaccine point; its hook protects the unit, which then
// loses the protection instead of the next change of its meter; a second vaccine adds nothing.
TEST_F(ItemUseTest, TheVaccineCancelsOneToleranceChange) {
    for (int use = 0; use < 2; ++use) {
        const Ref<Item> vaccine = Give(Player(), ItemData::Vaccine());
        ASSERT_TRUE(Release(vaccine));
        EXPECT_TRUE(Rounds()->AnimationPlaying());
        EXPECT_TRUE(
            Near(vaccine->transform().position(), Player()->VaccineTransform()->position()));
        ASSERT_GT(TimeWhen([&] { return !vaccine; }), 0.0);
        EXPECT_TRUE(Player()->HasVaccine());
        ASSERT_GT(TimeWhen([&] { return !Rounds()->AnimationPlaying(); }), 0.0);
        Settle();
    }
    EXPECT_EQ(Lines("动画中调用"), 2u);
    const std::int32_t tolerance = Player()->CurrentTolerance();
    auto change = [&] {
        const auto handle = Player()->StartRoutine(Player()->InfluenceToleranceRoutine(-1));
        TimeWhen([&] { return !handle.IsRunning(); });
    };
    change();
    EXPECT_EQ(Player()->CurrentTolerance(), tolerance);
    EXPECT_FALSE(Player()->HasVaccine());
    change();
    EXPECT_EQ(Player()->CurrentTolerance(), tolerance - 1);
    EXPECT_EQ(State(), RoundStates::PlayersTurn);
    EXPECT_EQ(Problems(), "");
}

// The holding queries count the items a unit has taken and not used, never its options.
TEST_F(ItemUseTest, HoldingQueriesCountTakenItemsOnly) {
    const auto items = ItemManager::Instance();
    const Ref<Item> option = engine::Instantiate(ItemData::Skip()->itemObject);
    option->SetUpUnit(Enemy());
    Enemy()->ItemOptions().push_back(option);
    EXPECT_FALSE(items->HasSkip(Enemy()));
    Give(Enemy(), ItemData::Hammer());
    EXPECT_TRUE(items->HasHammer(Enemy()));
    EXPECT_FALSE(items->HasHammer(Player()));
    EXPECT_FALSE(items->HasDrugTest(Enemy()));
    EXPECT_FALSE(items->HasCopyCat(Enemy()));
    EXPECT_FALSE(items->HasVaccine(Enemy()));
    const Ref<Item> test = Give(Enemy(), ItemData::DrugTest());
    EXPECT_TRUE(items->HasDrugTest(Enemy()));
    Enemy()->RemoveItem(test);
    EXPECT_FALSE(items->HasDrugTest(Enemy()));
}

// Releases outside the player's turn, or over the enemy's items, use nothing.
TEST_F(ItemUseTest, OnlyThePlayersOwnItemsInThePlayersTurnAreUsed) {
    const Ref<Item> enemys = Give(Enemy(), ItemData::Vaccine());
    ASSERT_TRUE(Release(enemys));
    EXPECT_EQ(Lines("xuanz"), 1u);
    EXPECT_TRUE(Holds(Enemy()->ChosenItems(), enemys));

    const Ref<Item> mine = Give(Player(), ItemData::Vaccine());
    Rounds()->EnemysTurn();
    ASSERT_TRUE(Release(mine));
    EXPECT_TRUE(Holds(Player()->ChosenItems(), mine));
    EXPECT_EQ(Lines("使用" + ItemData::Vaccine()->itemName), 0u);
}

// The use hook by kind, called as the animation calls it; each ends by clearing the flag and
// destroying the item.
TEST_F(ItemUseTest, TheUseHookActsByKindAndEndsTheAnimation) {
    const Ref<Pill> killer = OnePill("薄荷糖", true, false);
    const auto before = killer->MeshRenderer()->sharedMaterial();
    struct Case {
        std::shared_ptr<ItemData> kind;
        RoundStates state;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        // The skip passed the turn when it was used: its hook leaves the turn alone.
        {ItemData::Skip(), RoundStates::PlayersTurn,
         [&] { EXPECT_EQ(State(), RoundStates::PlayersTurn); }},
        {ItemData::Skip(), RoundStates::EnemysTurn,
         [&] { EXPECT_EQ(State(), RoundStates::EnemysTurn); }},
        {ItemData::Vaccine(), RoundStates::PlayersTurn,
         [&] { EXPECT_TRUE(Player()->HasVaccine()); }},
        {ItemData::Hammer(), RoundStates::PlayersTurn,
         [&] { EXPECT_FALSE(Player()->CurrentlyUsingItem()); }},
        {ItemData::DrugTest(), RoundStates::EnemysTurn,
         [&] { EXPECT_EQ(killer->MeshRenderer()->sharedMaterial(), before); }},
        {ItemData::DrugTest(), RoundStates::PlayersTurn,
         [&] {
             EXPECT_EQ(killer->MeshRenderer()->sharedMaterial(),
                       engine::Resources::Load<engine::Material>("Materials/PillSad"));
         }},
        {ItemData::CopyCat(), RoundStates::PlayersTurn, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind->itemName);
        if (c.state == RoundStates::PlayersTurn)
            Rounds()->PlayersTurn();
        else
            Rounds()->EnemysTurn();
        const Ref<Item> item = Give(Player(), c.kind);
        Player()->RemoveItem(item);
        Player()->SetCurrentlyUsingItem(item);
        item->AssignPill(killer);
        item->HoldAnimation(Rounds()->SetAnimationPlaying(true));

        item->UseItem();
        c.check();
        EXPECT_FALSE(Rounds()->AnimationPlaying());
        runtime.Step();
        EXPECT_FALSE(item);
        Player()->SetCurrentlyUsingItem({});
    }
}

// The authored content with the skip's clip re-timed: its use hook at `hookAt` seconds, before
// the object goes 2 s after its use.
engine::RuntimeOptions WithSkipHookAt(double hookAt) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("sugarduel-skip-clip-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Resources" / "Anim");
    std::ifstream in(std::filesystem::path(SUGARDUEL_CONTENT_DIR) / "Resources" / "Anim" /
                     "Item_Skip.asset");
    nlohmann::json controller = nlohmann::json::parse(in);
    for (auto& layer : controller["layers"]) {
        for (auto& state : layer["states"]) {
            if (state.contains("clip"))
                for (auto& event : state["clip"]["events"])
                    event["time"] = hookAt;
        }
    }
    std::ofstream(folder / "Resources" / "Anim" / "Item_Skip.asset") << controller.dump(1);
    auto options = testsupport::QuietOptions(folder, 21);
    options.sharedContentDirs = {SUGARDUEL_CONTENT_DIR};
    return options;
}

class RetimedSkipTest : public matchscene::MatchSceneTest {
  public:
    RetimedSkipTest() : MatchSceneTest(WithSkipHookAt(0.5)) {}
};

// The turn passes once per skip, whatever its clip's timing: a hook that runs while the skip
// is still there leaves the turn with the opponent.
TEST_F(RetimedSkipTest, TheSkipPassesTheTurnOnceWhateverItsClipsTiming) {
    const Ref<Item> skip = Give(Player(), ItemData::Skip());
    ASSERT_TRUE(Release(skip));
    ASSERT_EQ(State(), RoundStates::EnemysTurn);
    ASSERT_GT(TimeWhen([&] { return Lines("动画中调用") == 1; }, 3.0), 0.0) << "the hook ran";
    EXPECT_EQ(State(), RoundStates::EnemysTurn);
    runtime.RunFor(0.5);
    EXPECT_EQ(State(), RoundStates::EnemysTurn);
    EXPECT_EQ(Lines("玩家回合"), 1u) << "the player's turn began once, after the boxes";
    EXPECT_EQ(Problems(), "");
}

}  // namespace
