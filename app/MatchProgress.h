#pragma once
// The one-line progress display of a long --matches run on a terminal: matches done of all,
// the player's wins so far, game time per wall time and the time left, written over itself a
// few times a second and erased at the end.
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include "app/MatchRecord.h"

namespace app {

// The line for sums so far, `wallSeconds` into a run of `total` matches.
std::string ProgressText(const MatchSums& sums, std::int64_t total, double wallSeconds);

class MatchProgress {
  public:
    // Shows nothing unless `shown` (standard error is a terminal).
    MatchProgress(std::ostream& out, bool shown, std::int64_t total)
        : out_(out), shown_(shown), total_(total) {}

    // Draws the line again when it has stood for a while.
    void Update(const MatchSums& sums, double wallSeconds);
    void Erase();

  private:
    std::ostream& out_;
    bool shown_;
    std::int64_t total_;
    bool drawn_ = false;
    double drawnAt_ = -1.0;
};

}  // namespace app
