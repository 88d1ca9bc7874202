#pragma once
// The "faster opponent" switch: while it is on, the opponent's turn runs at twice the speed
// (the time scale is 2 from its start to the turn's end), so its sequences take half the
// time. Stored in the setting "fastOpponent" (1 for on). The pause's 0 is never overridden.
class MatchEvents;

namespace MatchPace {

inline constexpr const char* kFastOpponentKey = "fastOpponent";
inline constexpr float kFastScale = 2.0f;

bool FastOpponent();
void SetFastOpponent(bool fast);
// The time scale the match runs at now, unpaused: 2 in the opponent's turn with the switch on.
float TimeScaleNow();
// Sets that time scale, unless the game is paused.
void Apply();
// For the rest of the run: the pace set as the match changes state, and given back when a
// match ends in the opponent's turn.
void Listen(MatchEvents& events);

}  // namespace MatchPace
