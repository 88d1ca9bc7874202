#pragma once
// The spine of a match: the round state every part of the match consults, the round counter
// and the one animation-playing flag.
#include <cstdint>

#include "engine/Engine.h"
#include "game/Framework/SingletonBehaviour.h"
#include "game/Scripts/RoundStates.h"

// One animation's hold on the animation-playing flag; the empty hold is nobody's.
struct AnimationHold {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const AnimationHold&) const = default;
};

class RoundManager : public Framework::SingletonBehaviour<RoundManager> {
  public:
    engine::Ref<engine::GameObject> Reward1;
    engine::Ref<engine::GameObject> Reward2;

    void Read(engine::Fields& fields) override;
    void Start() override;
    void OnDestroy() override;

    RoundStates CurrentState() const { return _currentState; }
    bool AnimationPlaying() const { return _animationPlaying; }

    void SetUpState();
    engine::Routine SetUpStateRoutine();
    void PlayersTurn();
    void EnemysTurn();
    void OfferItemState();
    // The extra item offer (a watched video's reward): opens only while ExtraOfferAvailable.
    void RewardTimeTurn();
    // The player's turn, with nothing under way, and, where the video is only simulated, this
    // round's one extra offer not yet given.
    bool ExtraOfferAvailable() const;
    // Where the video is only simulated: this round's extra offer has been given.
    bool ExtraOfferSpent() const;
    void offerItem_Player();
    void WinLoseState();
    bool CanSwitchToSetUpState();
    // Setting the flag gives the setting animation its hold; clearing it with that hold frees
    // the flag only if no later animation has set it since, so an animation that ends never
    // frees a lock another one took meanwhile. A clear with a stale or empty hold does nothing.
    AnimationHold SetAnimationPlaying(bool isAnimationPlaying, AnimationHold hold = {});

    void RegisterHooks(engine::HookTable& hooks) override;

  private:
    // Every change of state goes through here, so each is announced.
    void EnterState(RoundStates state);

    std::int32_t _currentRound = -1;
    RoundStates _currentState = RoundStates::SetUp;
    bool _animationPlaying = false;
    std::int32_t _extraOffersThisRound = 0;
    AnimationHold _animationHold;  // the latest set's
};
