/*
 * Sets the engine's time scale from the stored switch and the round state, working it out afresh
 * at each state change.
 */
#include "game/Feedback/MatchPace.h"

#include "engine/Engine.h"
#include "engine/Time.h"
#include "game/Scripts/MatchEvents.h"
#include "game/Scripts/RoundManager.h"

namespace MatchPace {

bool FastOpponent() {
    return engine::Settings().GetInt(kFastOpponentKey, 0) != 0;
}

void SetFastOpponent(bool fast) {
    engine::Settings().SetInt(kFastOpponentKey, fast ? 1 : 0);
}

float TimeScaleNow() {
    const engine::Ref<RoundManager> rounds = RoundManager::Existing();
    const bool enemysTurn = rounds && rounds->CurrentState() == RoundStates::EnemysTurn;
    return enemysTurn && FastOpponent() ? kFastScale : 1.0f;
}

void Apply() {
    // A scale of exactly 0 means paused, and setting another would resume the game.
    if (engine::Time::timeScale() == 0.0f)
        return;
    engine::Time::SetTimeScale(TimeScaleNow());
}

void Listen(MatchEvents& events) {
    events.On<RoundStateChanged>([](const RoundStateChanged&) { Apply(); });
    events.On<MatchClosed>([](const MatchClosed&) {
        // The exact comparison holds because Apply sets this same constant; any other scale, a
        // pause's 0 included, is left alone.
        if (engine::Time::timeScale() == kFastScale)
            engine::Time::SetTimeScale(1.0f);
    });
}

}  // namespace MatchPace
