#pragma once
// The spine of a match: the round state every part of the match consults, the round counter
// and the one animation-playing flag.
#include <cstdint>

#include "engine/Engine.h"
#include "game/Framework/SingletonBehaviour.h"

enum class RoundStates : std::int32_t {
    SetUp = 0,
    PlayersTurn = 1,
    EnemysTurn = 2,
    OfferItems = 3,
    WinLose = 4,
    rewardTime = 5,
};

class RoundManager : public Framework::SingletonBehaviour<RoundManager> {
  public:
    engine::Ref<engine::GameObject> Reward1;
    engine::Ref<engine::GameObject> Reward2;

    void Read(engine::Fields& fields) override;
    void Start() override;

    RoundStates CurrentState() const { return _currentState; }
    bool AnimationPlaying() const { return _animationPlaying; }

    void SetUpState();
    engine::Routine SetUpStateRoutine();
    void PlayersTurn();
    void EnemysTurn();
    void OfferItemState();
    void RewardTimeTurn();
    void offerItem_Player();
    void WinLoseState();
    bool CanSwitchToSetUpState();
    void SetAnimationPlaying(bool isAnimationPlaying) { _animationPlaying = isAnimationPlaying; }

    void RegisterHooks(engine::HookTable& hooks) override;

  private:
    friend struct MatchFlowTestAccess;  // the tests read the round counter

    std::int32_t _currentRound = -1;
    RoundStates _currentState = RoundStates::SetUp;
    bool _animationPlaying = false;
};
