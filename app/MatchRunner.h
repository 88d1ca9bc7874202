#pragma once
// --matches N: plays N whole matches back to back as fast as the machine allows, each through
// the scene loop (title, match, end screen, title again), and sums them up in one line of JSON.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "app/MatchDetails.h"
#include "engine/Runtime.h"

namespace app {

class MatchInvariants;
class MonkeyPlayer;

struct MatchTally {
    std::int64_t matches = 0;
    std::int64_t playerWins = 0;
    std::int64_t enemyWins = 0;
    std::int64_t rounds = 0;  // set-ups, summed over the matches
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    // With the random player only: matches it left through the menu, and the events it sent.
    std::optional<std::int64_t> left;
    std::optional<std::int64_t> events;
    // Who played the player's side, and the level and deals the matches were played with
    // ("mixed" when they differ); none is written while empty.
    std::string bot;
    std::string difficulty;
    std::string deals;
    MatchDetails details;
    bool withDetails = false;  // the summary gives the details
};

// Adds one match's level or deals to what the matches so far were played with.
void Merge(std::string& sofar, const std::string& match);

std::string ToJson(const MatchTally& tally);

// A match that has not ended after this much game time is stuck.
inline constexpr double kMatchTimeLimitSeconds = 30.0 * 60.0;

// The runtime has booted; the player bot presses the title's start and the end screen's back.
// Writes the JSON line to out; when a match does not start or end in time, writes the reason
// (and the last log lines) to err and returns non-zero.
// The random player, when it plays: its match's rules are checked after every frame, and a
// broken one stops the run with a report (exit 5).
struct RandomPlayWatch {
    MatchInvariants* invariants = nullptr;
    const MonkeyPlayer* player = nullptr;
};

// Writes the report of a broken rule: what broke, the seed, the frame, the round and the last
// log lines.
void ReportBrokenRule(engine::Runtime& runtime, const std::string& rule, std::ostream& err);

int RunMatches(engine::Runtime& runtime, std::int64_t matchCount, std::ostream& out,
               std::ostream& err, double matchTimeLimitSeconds = kMatchTimeLimitSeconds,
               const RandomPlayWatch& randomPlay = {});

// The same, with the sums handed back instead of written: the exit code, and in `tally` what
// was played up to the end or the fault. Reports name the matches from `firstNumber` on.
int PlayMatches(engine::Runtime& runtime, std::int64_t matchCount, MatchTally& tally,
                std::ostream& err, double matchTimeLimitSeconds = kMatchTimeLimitSeconds,
                const RandomPlayWatch& randomPlay = {}, std::int64_t firstNumber = 1);

}  // namespace app
