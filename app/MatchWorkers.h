#pragma once
// Plays the matches of a run in worker processes: each worker takes the next match number not
// yet taken, plays it and sends its record back through a pipe, so the workers stay busy to the
// end however long their matches are. With one worker the matches are played in this process.
#include <cstdint>
#include <functional>
#include <string>

#include "app/MatchRecord.h"

namespace app {

struct MatchWorkers {
    int jobs = 1;
    std::int64_t firstNumber = 1;
    std::int64_t count = 0;
    // Plays one match; it runs in a worker process, so it shares nothing with the others.
    std::function<MatchRecord(std::int64_t number)> play;
    // Hears each record in this process as it comes; false stops the run (a failed match).
    std::function<bool(const MatchRecord&)> take;
    // Called a few times a second while the workers play.
    std::function<void()> waiting;
};

// False when a worker could not be started or died; `fault` says how.
bool PlayInWorkers(const MatchWorkers& run, std::string& fault);

}  // namespace app
