// The round state machine: each entry's state, camera, pointer, tip text and reward objects,
// the reward interruption, the wait for every unit's item choice, and the round counter.
#include <functional>
#include <optional>

#include "engine/input/Input.h"
#include "tests/game/MatchFlowTestHarness.h"

namespace {

using engine::Cursor;
using engine::CursorLockMode;
using engine::Ref;
using matchflowtest::kWithinFrame;

class MatchFlowRoundsTest : public matchflowtest::MatchFlowTest {
  protected:
    void SetUp() override { Boot("Rounds"); }

    Ref<RoundManager> Rounds() { return RoundManager::Instance(); }
    // The round is seen in its boxes: each set-up lays out one more, and no one opens them here.
    std::int32_t Round() {
        return static_cast<std::int32_t>(PillManager::Instance()->CurrentPillContainers().size()) -
               1;
    }
    bool Reward1Shown() { return Rounds()->Reward1->activeSelf(); }
    bool Reward2Shown() { return Rounds()->Reward2->activeSelf(); }
    void ShowRewards(bool shown) {
        Rounds()->Reward1->SetActive(shown);
        Rounds()->Reward2->SetActive(shown);
    }
    void SetPointer(bool free) {
        Cursor::SetLockState(free ? CursorLockMode::None : CursorLockMode::Locked);
        Cursor::SetVisible(free);
    }
    // Closes the unit's offer by taking two of its options, as a choice does.
    void Choose(const Ref<Unit>& unit) {
        for (int pick = 0; pick < 2; ++pick)
            unit->ItemOptions().front()->ChooseItem();
    }
};

TEST_F(MatchFlowRoundsTest, TheMatchStartsWithTheSetUpOfRoundZero) {
    EXPECT_EQ(Rounds()->CurrentState(), RoundStates::SetUp);
    EXPECT_EQ(Round(), 0);
    EXPECT_EQ(Camera(), CameraType::EnemyView);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible());
    EXPECT_EQ(Tip(), "选择糖盒...");
    EXPECT_FALSE(Rounds()->AnimationPlaying());
}

// What an entry sets; nullopt where it leaves the value as it was.
struct EntryCase {
    const char* name;
    std::function<void(RoundManager&)> enter;
    RoundStates state;
    std::optional<CameraType> camera;
    std::optional<bool> pointerFree;  // free and visible, or locked and hidden
    std::optional<std::string> tip;
    std::optional<bool> rewardsShown;
    const char* logLine;
};

TEST_F(MatchFlowRoundsTest, EachEntrySetsItsStateAndPresentation) {
    const EntryCase cases[] = {
        {"set-up", [](RoundManager& r) { r.SetUpState(); }, RoundStates::SetUp,
         CameraType::EnemyView, true, "选择糖盒...", std::nullopt, nullptr},
        {"player's turn", [](RoundManager& r) { r.PlayersTurn(); }, RoundStates::PlayersTurn,
         CameraType::TableView, true, "玩家回合，请选择...", true, "玩家回合"},
        {"enemy's turn", [](RoundManager& r) { r.EnemysTurn(); }, RoundStates::EnemysTurn,
         CameraType::EnemyView, false, "敌人回合，请等待...", std::nullopt, "敌人回合"},
        {"item offer", [](RoundManager& r) { r.OfferItemState(); }, RoundStates::OfferItems,
         CameraType::ItemView, true, "发放道具中...", false, "2"},  // the number of units
        {"player-only offer", [](RoundManager& r) { r.offerItem_Player(); },
         RoundStates::OfferItems, CameraType::ItemView, true, std::nullopt, std::nullopt, nullptr},
        {"win or lose", [](RoundManager& r) { r.WinLoseState(); }, RoundStates::WinLose,
         std::nullopt, true, std::nullopt, std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        for (const bool rewardsBefore : {false, true}) {
            SCOPED_TRACE(std::string(c.name) +
                         (rewardsBefore ? ", rewards shown" : ", rewards hidden"));
            // Start from the opposite of what the entry sets, so every change shows.
            CameraManager::Instance()->ChangeCameraType(CameraType::EnemyCloseUpView);
            SetPointer(!c.pointerFree.value_or(true));
            VelUIMgr::Instance()->SetRoundTipText(std::string("before"));
            ShowRewards(rewardsBefore);
            runtime.log().Clear();

            c.enter(*Rounds());
            EXPECT_EQ(Rounds()->CurrentState(), c.state);
            EXPECT_EQ(Camera(), c.camera.value_or(CameraType::EnemyCloseUpView));
            const bool free = c.pointerFree.value_or(true);
            EXPECT_EQ(Cursor::lockState(), free ? CursorLockMode::None : CursorLockMode::Locked);
            EXPECT_EQ(Cursor::visible(), free);
            EXPECT_EQ(Tip(), c.tip.value_or("before"));
            EXPECT_EQ(Reward1Shown(), c.rewardsShown.value_or(rewardsBefore));
            EXPECT_EQ(Reward2Shown(), c.rewardsShown.value_or(rewardsBefore));
            if (c.logLine) {
                EXPECT_EQ(runtime.log().Count(engine::LogLevel::Info, c.logLine), 1u) << LogText();
            }
        }
    }
}

TEST_F(MatchFlowRoundsTest, RewardTimeInterruptsOnlyThePlayersTurn) {
    const std::function<void(RoundManager&)> others[] = {
        [](RoundManager& r) { r.SetUpState(); },
        [](RoundManager& r) { r.EnemysTurn(); },
        [](RoundManager& r) { r.OfferItemState(); },
        [](RoundManager& r) {
            r.PlayersTurn();
            r.RewardTimeTurn();  // already in the reward offer
        },
    };
    for (const auto& enter : others) {
        enter(*Rounds());
        const RoundStates state = Rounds()->CurrentState();
        ASSERT_NE(state, RoundStates::PlayersTurn);
        CameraManager::Instance()->ChangeCameraType(CameraType::EnemyCloseUpView);
        Rounds()->RewardTimeTurn();
        EXPECT_EQ(Rounds()->CurrentState(), state);
        EXPECT_EQ(Camera(), CameraType::EnemyCloseUpView);
    }

    // In the player's turn: only the state and the camera change. (A new round: the one above
    // gave its one extra offer, all a round gives where videos are only simulated.)
    Rounds()->SetUpState();
    Rounds()->PlayersTurn();
    ShowRewards(false);
    VelUIMgr::Instance()->SetRoundTipText(std::string("before"));
    SetPointer(false);
    Rounds()->RewardTimeTurn();
    EXPECT_EQ(Rounds()->CurrentState(), RoundStates::rewardTime);
    EXPECT_EQ(Camera(), CameraType::ItemView);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible());
    EXPECT_EQ(Tip(), "before");
    EXPECT_FALSE(Reward1Shown());
    EXPECT_FALSE(Reward2Shown());
}

TEST_F(MatchFlowRoundsTest, TheNextRoundIsSetUpOneAndAHalfSecondsAfterTheLastUnitHasChosen) {
    Rounds()->OfferItemState();
    // The choices are made here, so the enemy does not choose by itself.
    EnemyAI::Instance()->StopAllRoutines();
    const Ref<Unit> player = Player();
    const Ref<Unit> enemy = Enemy();

    EXPECT_FALSE(Rounds()->CanSwitchToSetUpState());
    Choose(player);
    ASSERT_TRUE(player->HasChosenItemOption());
    EXPECT_FALSE(Rounds()->CanSwitchToSetUpState());
    player->SpawnItemChoices();  // a fresh offer: the player is choosing again
    Choose(enemy);
    ASSERT_TRUE(enemy->HasChosenItemOption());
    EXPECT_FALSE(Rounds()->CanSwitchToSetUpState());
    // Nobody asked in vain starts anything.
    runtime.RunFor(2.0);
    EXPECT_EQ(Rounds()->CurrentState(), RoundStates::OfferItems);
    EXPECT_EQ(Round(), 0);

    // The player's last pick closes its offer, and that close asks for the next round.
    Choose(player);
    EXPECT_EQ(Rounds()->CurrentState(), RoundStates::OfferItems);
    const auto changes = Record(
        {{"set up", [this] { return Rounds()->CurrentState() == RoundStates::SetUp; }}}, 2.0);
    EXPECT_NEAR(changes.First("set up", true), 1.5, kWithinFrame);
    EXPECT_EQ(Round(), 1);
    EXPECT_EQ(Camera(), CameraType::EnemyView);
    EXPECT_EQ(Tip(), "选择糖盒...");
}

TEST_F(MatchFlowRoundsTest, EverySetUpCountsOneMoreRoundWithNoEndToTheCount) {
    // The registry is asked for the next round each time, past its last authored one too.
    for (std::int32_t round = 1; round <= 4; ++round) {
        Rounds()->SetUpState();
        EXPECT_EQ(Round(), round);
        EXPECT_EQ(Rounds()->CurrentState(), RoundStates::SetUp);
        EXPECT_EQ(Tip(), "选择糖盒...");  // the entry ran to its last step
    }
    // Other entries leave the count alone.
    Rounds()->PlayersTurn();
    Rounds()->EnemysTurn();
    Rounds()->OfferItemState();
    EXPECT_EQ(Round(), 4);
}

TEST_F(MatchFlowRoundsTest, AuthoredHooksReachTheUncalledEntries) {
    EXPECT_TRUE(Rounds()->InvokeHook("WinLoseState"));
    EXPECT_EQ(Rounds()->CurrentState(), RoundStates::WinLose);
    EXPECT_TRUE(Rounds()->InvokeHook("offerItem_Player"));
    EXPECT_EQ(Rounds()->CurrentState(), RoundStates::OfferItems);
}

}  // namespace
