#pragma once
// The round machine's states (RoundManager), read by every part of the match.
#include <cstdint>

enum class RoundStates : std::int32_t {
    SetUp = 0,
    PlayersTurn = 1,
    EnemysTurn = 2,
    OfferItems = 3,
    WinLose = 4,
    rewardTime = 5,
};
