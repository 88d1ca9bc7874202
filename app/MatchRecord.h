#pragma once
// What one match of a --matches run leaves behind, and the sums of many: whole numbers only,
// game time in microseconds, so the sums are the same in whatever order the matches end.
#include <cstdint>
#include <string>

#include "app/MatchRunner.h"

namespace app {

struct MatchRecord {
    std::int64_t number = 0;  // the match's number in the run
    int exitCode = 0;         // the runner's: 0 when the match was played to its end
    MatchTally tally;         // this match alone
    std::int64_t errorLines = 0;
    bool noHostBridge = false;  // --channel found no bridge to apply to
    std::string report;         // what went wrong, when something did
};

struct MatchSums {
    std::int64_t matches = 0;
    std::int64_t playerWins = 0;
    std::int64_t enemyWins = 0;
    std::int64_t rounds = 0;
    std::int64_t gameMicroseconds = 0;
    std::int64_t left = 0;
    std::int64_t events = 0;
    bool randomPlay = false;  // the sums have "left" and "events"
    std::int64_t errorLines = 0;
    std::int64_t matchesWithErrors = 0;
    std::string difficulty;
    std::string deals;
    MatchDetails details;

    void Add(const MatchRecord& record);
    double gameSeconds() const { return static_cast<double>(gameMicroseconds) / 1e6; }
    MatchTally ToTally(double wallSeconds) const;
};

// A record as bytes for a pipe, and back; false for bytes that are no record.
std::string EncodeRecord(const MatchRecord& record);
bool DecodeRecord(const std::string& bytes, MatchRecord& record);
// The size of a record's fixed part, and the length of its report, from the fixed part.
std::size_t RecordHeaderSize();
std::size_t ReportSizeOf(const std::string& header);

}  // namespace app
