#pragma once
// --matches N: plays N whole matches back to back as fast as the machine allows, each through
// the scene loop (title, match, end screen, title again), and sums them up in one line of JSON.
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/Runtime.h"

namespace app {

struct MatchTally {
    std::int64_t matches = 0;
    std::int64_t playerWins = 0;
    std::int64_t enemyWins = 0;
    std::int64_t rounds = 0;  // set-ups, summed over the matches
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
};

std::string ToJson(const MatchTally& tally);

// A match that has not ended after this much game time is stuck.
inline constexpr double kMatchTimeLimitSeconds = 30.0 * 60.0;

// The runtime has booted; the player bot presses the title's start and the end screen's back.
// Writes the JSON line to out; when a match does not start or end in time, writes the reason
// (and the last log lines) to err and returns non-zero.
int RunMatches(engine::Runtime& runtime, std::int64_t matchCount, std::ostream& out,
               std::ostream& err, double matchTimeLimitSeconds = kMatchTimeLimitSeconds);

}  // namespace app
