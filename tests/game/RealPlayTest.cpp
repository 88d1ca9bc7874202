// Pointer sequences a person makes on the authored match scene, each of which once broke the
// match: two candies in one turn, a turn lost, a round that never moved on, a click ignored or
// one acted on that nobody made.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Scripts/CameraManager.h"
#include "game/Scripts/ItemData.h"
#include "game/ui/VelUIMgr.h"
#include "tests/game/MatchSceneHarness.h"

namespace {

using engine::Ref;
using matchscene::Holds;
using matchscene::Near;

class RealPlayTest : public matchscene::MatchSceneTest {
  protected:
    // The reward button's cases need a host that offers videos.
    void BeforeTheMatch() override { OfferRewardedVideos(); }
    engine::InputService& Pointer() { return *runtime.FindService<engine::InputService>(); }

    // A press and release over a widget, through the pointer.
    void Tap(const Ref<engine::Button>& button) {
        ASSERT_TRUE(button);
        Pointer().MovePointer(button->GetComponent<engine::Image>()->ScreenRect().center());
        runtime.Step();
        Pointer().PressPointer();
        Pointer().ReleasePointer();
        runtime.Step();
    }
    glm::vec2 ScreenPoint(glm::vec3 world) {
        return glm::vec2(engine::Camera::main()->WorldToScreenPoint(world));
    }

    // Candies whose swallowing has begun: carried to a mouth, or already hidden in it.
    std::size_t BeingSwallowed() {
        std::size_t count = 0;
        for (const auto& pill : Pills()->CurrentPills()) {
            const glm::vec3 at = pill->transform().position();
            if (!pill->MeshRenderer()->enabled() ||
                Near(at, Player()->GrabPosition()->position()) ||
                Near(at, Enemy()->GrabPosition()->position()))
                ++count;
        }
        return count;
    }
    std::vector<Ref<Pill>> TwoPills() {
        const auto& pills = Pills()->CurrentPills();
        return {pills[0], pills[1]};
    }
    std::size_t Uses(const std::shared_ptr<ItemData>& kind) {
        return Lines("使用" + kind->itemName);
    }
    Ref<VelUIMgr> Hud() { return VelUIMgr::Instance(); }
    std::size_t ItemObjects() { return runtime.world().FindObjectsOfType<Item>().size(); }
};

// The animation flag: an item's use that ends frees only its own hold, so a candy chosen
// between the two clears of a vaccine or a copy-cat keeps the table locked until it is down.
class LateClearTest : public RealPlayTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(LateClearTest, AnItemsUseEndingLateNeverUnlocksACandyChosenMeanwhile) {
    if (GetParam() == "Vaccine") {
        // Its hook frees the flag at 0.5 s, its routine at 1 s.
        ASSERT_TRUE(Release(Give(Player(), ItemData::Vaccine())));
    } else {
        // Its copy frees the flag at 2 s, its hook at 2.2 s.
        const Ref<Item> copyCat = Give(Player(), ItemData::CopyCat());
        const Ref<Item> model = Give(Player(), ItemData::Hammer());
        ASSERT_TRUE(Release(copyCat));
        ASSERT_TRUE(Release(model));
    }
    ASSERT_TRUE(Rounds()->AnimationPlaying());
    ASSERT_GT(TimeWhen([&] { return !Rounds()->AnimationPlaying(); }), 0.0);

    const auto pills = TwoPills();
    ASSERT_TRUE(Release(pills[0]));
    ASSERT_EQ(BeingSwallowed(), 1u);
    runtime.RunFor(0.5);  // past the use's later clear
    EXPECT_TRUE(Rounds()->AnimationPlaying());
    ASSERT_TRUE(Release(pills[1]));
    EXPECT_EQ(BeingSwallowed(), 1u);
    EXPECT_EQ(Lines("真正使用"), 1u);

    // The turn passes once, to the enemy.
    ASSERT_GT(TimeWhen([&] { return State() != RoundStates::PlayersTurn; }), 0.0);
    EXPECT_EQ(State(), RoundStates::EnemysTurn);
    EXPECT_TRUE(pills[1]);
    EXPECT_EQ(Problems(), "");
}

INSTANTIATE_TEST_SUITE_P(Items, LateClearTest, ::testing::Values("Vaccine", "CopyCat"));

// The reward button while a candy is being swallowed asks for nothing: the swallow's end hands
// the turn to the enemy as always.
TEST_F(RealPlayTest, TheRewardButtonDuringASwallowOffersNothingAndTheEnemyStillPlays) {
    ASSERT_TRUE(Release(TwoPills()[0]));
    ASSERT_TRUE(Rounds()->AnimationPlaying());
    Tap(Hud()->rewardBtn);
    EXPECT_EQ(Lines("openVideo"), 0u);
    EXPECT_EQ(State(), RoundStates::PlayersTurn);
    EXPECT_TRUE(Player()->ItemOptions().empty());

    ASSERT_GT(TimeWhen([&] { return State() != RoundStates::PlayersTurn; }), 0.0);
    EXPECT_EQ(State(), RoundStates::EnemysTurn);
    EXPECT_EQ(Problems(), "");
}

// An option still on the tray is nobody's item: clicking it in the player's turn uses nothing.
TEST_F(RealPlayTest, AnOptionNeverTakenCannotBeUsed) {
    // A tray left open into the turn, in view.
    Player()->SpawnItemChoices();
    CameraManager::Instance()->ChangeCameraType(CameraType::ItemView);
    runtime.RunFor(1.0);  // the tray slides out
    Settle();
    ASSERT_EQ(Player()->ItemOptions().size(), 4u);
    const Ref<Item> option = Player()->ItemOptions().front();
    ASSERT_TRUE(Release(option));
    ASSERT_EQ(Lines("xuanz"), 1u);  // the click reached it
    EXPECT_EQ(Uses(option->AssignedItemData()), 0u);
    EXPECT_TRUE(Holds(Player()->ItemOptions(), option));
    EXPECT_FALSE(Player()->CurrentlyUsingItem());
    EXPECT_FALSE(Rounds()->AnimationPlaying());
}

// A reward offer: its options taken by clicks straight from the tray, the ones left destroyed
// with their objects, and the taken item used at the first click once the turn is back.
TEST_F(RealPlayTest, ARewardOfferTakesTwoClicksLeavesNoOptionBehindAndItsItemsAnswerAtOnce) {
    Tap(Hud()->rewardBtn);
    ASSERT_EQ(State(), RoundStates::rewardTime);
    Settle();
    const std::vector<Ref<Item>> options = Player()->ItemOptions();
    ASSERT_EQ(options.size(), 4u);
    ASSERT_TRUE(Release(options[0]));
    ASSERT_TRUE(Release(options[1]));
    EXPECT_EQ(Player()->ChosenItems(), (std::vector<Ref<Item>>{options[0], options[1]}));
    runtime.Step();  // the untaken two are gone at the end of the frame
    EXPECT_FALSE(options[2]);
    EXPECT_FALSE(options[3]);
    EXPECT_EQ(ItemObjects(), 2u);

    ASSERT_GT(TimeWhen([&] { return State() == RoundStates::PlayersTurn; }), 0.0);
    Settle();
    const Ref<Item> first = options[0];
    ASSERT_TRUE(Release(first));
    EXPECT_EQ(Uses(first->AssignedItemData()), 1u);
    EXPECT_FALSE(Holds(Player()->ChosenItems(), first));
    EXPECT_EQ(Problems(), "");
}

// A reward offer whose resume is still pending when the table empties: the round stays in the
// item offer and moves on to the next set-up.
TEST_F(RealPlayTest, ARewardOfferClosingOntoTheItemOfferLeavesTheRoundInTheOffer) {
    Tap(Hud()->rewardBtn);
    Settle();
    const std::vector<Ref<Item>> options = Player()->ItemOptions();
    ASSERT_TRUE(Release(options[0]));
    ASSERT_TRUE(Release(options[1]));
    // The last candy leaves the table inside the offer's 0.5 s resume.
    const std::vector<Ref<Pill>> onTable = Pills()->CurrentPills();
    for (const auto& pill : onTable) {
        Pills()->RemovePill(pill, false);
        engine::Destroy(pill->gameObject());
    }
    ASSERT_EQ(State(), RoundStates::OfferItems);
    runtime.RunFor(1.0);
    EXPECT_EQ(State(), RoundStates::OfferItems);

    Settle();
    const std::vector<Ref<Item>> offer = Player()->ItemOptions();
    ASSERT_EQ(offer.size(), 4u);
    ASSERT_TRUE(Release(offer[0]));
    ASSERT_TRUE(Release(offer[1]));
    EXPECT_GT(TimeWhen([&] { return State() == RoundStates::SetUp; }, 20.0), 0.0);
    EXPECT_FALSE(Pills()->CurrentPillContainers().empty());
    EXPECT_EQ(Problems(), "");
}

// An item whose use has begun, clicked again: an item acting at once is not used twice; a
// two-step item still in hand goes back to its slot.
TEST_F(RealPlayTest, AnItemClickedAgainDuringItsUseIsNotUsedTwice) {
    const Ref<Item> vaccine = Give(Player(), ItemData::Vaccine());
    ASSERT_TRUE(Release(vaccine));
    ASSERT_TRUE(Release(vaccine));
    EXPECT_EQ(Uses(ItemData::Vaccine()), 1u);
    ASSERT_GT(TimeWhen([&] { return !Rounds()->AnimationPlaying() && !vaccine; }), 0.0);
    EXPECT_TRUE(Player()->HasVaccine());

    const Ref<Item> hammer = Give(Player(), ItemData::Hammer());
    const glm::vec3 slot = hammer->transform().position();
    const glm::vec3 scale = hammer->transform().localScale();
    ASSERT_TRUE(Release(hammer));
    ASSERT_EQ(Player()->CurrentlyUsingItem(), hammer);
    ASSERT_TRUE(Release(hammer));
    EXPECT_EQ(Uses(ItemData::Hammer()), 1u);
    EXPECT_FALSE(Player()->CurrentlyUsingItem());
    EXPECT_TRUE(Holds(Player()->ChosenItems(), hammer));
    EXPECT_TRUE(Near(hammer->transform().position(), slot));
    EXPECT_TRUE(Near(hammer->transform().localScale(), scale));
    EXPECT_EQ(Problems(), "");
}

// While the player's candy is being swallowed their items wait too: a skip used then would
// hand the enemy's turn straight back.
TEST_F(RealPlayTest, ItemsWaitWhileTheCandyIsSwallowed) {
    const Ref<Item> skip = Give(Player(), ItemData::Skip());
    ASSERT_TRUE(Release(TwoPills()[0]));
    ASSERT_TRUE(Release(skip));
    EXPECT_EQ(Uses(ItemData::Skip()), 0u);
    EXPECT_TRUE(Holds(Player()->ChosenItems(), skip));
    ASSERT_GT(TimeWhen([&] { return State() != RoundStates::PlayersTurn; }), 0.0);
    EXPECT_EQ(State(), RoundStates::EnemysTurn);
}

// The item in hand counts as held: a reward offer to a player with four items and one in hand
// lays out nothing, and the one in hand still fits a slot when it goes back.
TEST_F(RealPlayTest, AnItemInHandCountsAgainstTheOffersLimit) {
    const Ref<Item> hammer = Give(Player(), ItemData::Hammer());
    for (int i = 0; i < 4; ++i)
        Give(Player(), ItemData::Vaccine());
    ASSERT_TRUE(Release(hammer));
    ASSERT_EQ(Player()->CurrentlyUsingItem(), hammer);
    Tap(Hud()->rewardBtn);
    ASSERT_EQ(State(), RoundStates::rewardTime);
    EXPECT_TRUE(Player()->ItemOptions().empty());
    ASSERT_GT(TimeWhen([&] { return State() == RoundStates::PlayersTurn; }), 0.0);
    Settle();
    ASSERT_TRUE(Release(hammer));
    EXPECT_EQ(Player()->ChosenItems().size(), Player()->InventorySlots().size());
    EXPECT_EQ(Problems(), "");
}

// A candy chosen after the drug test's hook freed the table stays in the taker's hand: the
// test's last step does not drop it back under physics.
TEST_F(RealPlayTest, ACandyEatenRightAfterItsTestStaysInTheHand) {
    const Ref<Pill> pill = TwoPills()[0];
    const Ref<Item> test = Give(Player(), ItemData::DrugTest());
    ASSERT_TRUE(Release(test));
    ASSERT_TRUE(Release(pill));
    ASSERT_GT(TimeWhen([&] { return !test && !Rounds()->AnimationPlaying(); }), 0.0);
    ASSERT_TRUE(Release(pill));
    ASSERT_EQ(BeingSwallowed(), 1u);
    while (pill) {
        ASSERT_TRUE(pill->RB()->isKinematic()) << "at " << Now();
        EXPECT_TRUE(Near(pill->transform().position(), Player()->GrabPosition()->position()));
        runtime.Step();
    }
    EXPECT_EQ(State(), RoundStates::EnemysTurn);
    EXPECT_EQ(Problems(), "");
}

// The settings button during the enemy's turn: the locked pointer still reaches it.
TEST_F(RealPlayTest, TheEnemysTurnCanBePausedFromTheSettingsButton) {
    ASSERT_TRUE(Release(TwoPills()[0]));
    ASSERT_GT(TimeWhen([&] { return State() == RoundStates::EnemysTurn; }), 0.0);
    ASSERT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
    Tap(Hud()->settingbtn);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Hud()->settingPanel->activeSelf());
    Tap(Hud()->backGameBtn);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Hud()->settingPanel->activeSelf());
}

// The boxes of a set-up, before any is opened.
class RealPlayBoxesTest : public RealPlayTest {
  protected:
    void SetUp() override {
        BootMatch();
        Settle();
    }
};

// Two presses in one frame on a box open it once.
TEST_F(RealPlayBoxesTest, TwoPressesInOneFrameOpenABoxOnce) {
    const auto box = Pills()->CurrentPillContainers().front();
    const std::size_t boxes = Pills()->CurrentPillContainers().size();
    Pointer().MovePointer(ScreenPoint(box->transform().position()));
    runtime.Step();
    for (int i = 0; i < 2; ++i) {
        Pointer().PressPointer();
        Pointer().ReleasePointer();
    }
    runtime.Step();
    EXPECT_EQ(Pills()->CurrentPillContainers().size(), boxes - 1);
    EXPECT_EQ(Pills()->CurrentPills().size(), 3u);  // one box of three mints
    EXPECT_EQ(Problems(), "");
}

// The press that opens the last box is not a click on a candy that spills under the pointer.
TEST_F(RealPlayBoxesTest, TheClickThatOpensTheLastBoxSwallowsNoCandy) {
    while (Pills()->CurrentPillContainers().size() > 1) {
        ASSERT_TRUE(Release(Pills()->CurrentPillContainers().front()->transform().position()));
        runtime.Step();
    }
    const auto last = Pills()->CurrentPillContainers().front();
    Pointer().MovePointer(ScreenPoint(last->transform().position()));
    runtime.Step();
    Pointer().PressPointer();
    runtime.Step();
    ASSERT_EQ(State(), RoundStates::PlayersTurn);
    // Held until a candy lies under the pointer, or moved onto one.
    const auto candyUnder = [&] {
        const auto under = Pointer().objectUnderPointer();
        return under && under->GetComponent<Pill>();
    };
    for (int frame = 0; frame < 30 && !candyUnder(); ++frame)
        runtime.Step();
    if (!candyUnder()) {
        Pointer().MovePointer(ScreenPoint(Pills()->CurrentPills().front()->transform().position()));
        runtime.Step();
    }
    ASSERT_TRUE(candyUnder());
    Pointer().ReleasePointer();
    runtime.Step();
    EXPECT_EQ(Lines("真正使用"), 0u);
    EXPECT_FALSE(Rounds()->AnimationPlaying());
    EXPECT_EQ(BeingSwallowed(), 0u);
}

// The last candy come to rest just behind a held item, where the item hid all but a strip of it
// from the table view: it is nudged out into sight, and a click on its middle takes it, not the
// item in front (a skip there once passed the turn instead).
TEST_F(RealPlayTest, ACandyBehindAHeldItemRollsIntoSightAndAClickTakesIt) {
    const Ref<Item> skip = Give(Player(), ItemData::Skip());  // the tallest item, in the first slot
    const Ref<Pill> last = OnePill("薄荷糖", false, false);
    for (const auto& pill : std::vector<Ref<Pill>>(Pills()->CurrentPills())) {
        if (pill == last)
            continue;
        Pills()->RemovePill(pill, false);
        engine::Destroy(pill);
    }
    const glm::vec3 behind = skip->transform().position() + glm::vec3(0.0f, 0.006f, 0.08f);
    last->transform().SetPosition(behind);
    last->RB()->SetVelocity(glm::vec3(0.0f));
    runtime.RunFor(2.0);
    Settle();
    EXPECT_GT(last->transform().position().z, behind.z + 0.05f) << "nudged away from the item";

    ASSERT_TRUE(Release(last));
    EXPECT_TRUE(last->IsChosen());
    EXPECT_EQ(Uses(ItemData::Skip()), 0u);
    EXPECT_TRUE(Holds(Player()->ChosenItems(), skip));
    EXPECT_EQ(Problems(), "");
}

}  // namespace
