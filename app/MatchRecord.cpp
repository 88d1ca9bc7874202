/*
 * Adds up match records and carries single records across a pipe as bytes. A record travels as a
 * fixed block of 64-bit integers followed by its report text. A reader takes RecordHeaderSize
 * bytes, asks ReportSizeOf how many more follow, and hands both parts together to DecodeRecord.
 * The integers are copied in the machine's own byte order, so both ends must share it and the
 * field layout.
 */
#include "app/MatchRecord.h"

#include <array>
#include <cmath>
#include <cstring>

namespace app {

void MatchSums::Add(const MatchRecord& record) {
    const MatchTally& t = record.tally;
    matches += t.matches;
    playerWins += t.playerWins;
    enemyWins += t.enemyWins;
    rounds += t.rounds;
    // Rounded per match before adding. A decoded record's seconds came from whole microseconds, so
    // rounding gives the same number back and the trip through the pipe does not alter the sum.
    gameMicroseconds += std::llround(t.gameSeconds * 1e6);
    // Tests whether the values are present, not what they are: a match with left at 0 still marks
    // the sums as random play.
    if (t.left || t.events)
        randomPlay = true;
    left += t.left.value_or(0);
    events += t.events.value_or(0);
    errorLines += record.errorLines;
    matchesWithErrors += record.errorLines > 0 ? 1 : 0;
}

// The wall time comes from the caller because matches played by several workers overlap, so adding
// their own wall times would count the same time more than once.
MatchTally MatchSums::ToTally(double wallSeconds) const {
    MatchTally tally;
    tally.matches = matches;
    tally.playerWins = playerWins;
    tally.enemyWins = enemyWins;
    tally.rounds = rounds;
    tally.gameSeconds = gameSeconds();
    tally.wallSeconds = wallSeconds;
    if (randomPlay) {
        tally.left = left;
        tally.events = events;
    }
    return tally;
}

namespace {

// The fixed part, field by field; the report follows it.
enum Field {
    kNumber,
    kExitCode,
    kMatches,
    kPlayerWins,
    kEnemyWins,
    kRounds,
    kGameMicroseconds,
    kWallMicroseconds,
    kLeft,
    kEvents,
    kFlags,
    kErrorLines,
    kReportSize,
    // Must stay last: its value, 13, is the length of Header, which makes the fixed part 104
    // bytes.
    kFieldCount
};
// Separate bits, so they combine: left and noHostBridge together give 5. The first two tell a
// count of 0 from no count, which the number fields alone cannot.
constexpr std::int64_t kHasLeft = 1, kHasEvents = 2, kNoHostBridge = 4;
using Header = std::array<std::int64_t, kFieldCount>;

}  // namespace

std::size_t RecordHeaderSize() {
    return sizeof(Header);
}

std::string EncodeRecord(const MatchRecord& record) {
    const MatchTally& t = record.tally;
    Header header{};
    header[kNumber] = record.number;
    header[kExitCode] = record.exitCode;
    header[kMatches] = t.matches;
    header[kPlayerWins] = t.playerWins;
    header[kEnemyWins] = t.enemyWins;
    header[kRounds] = t.rounds;
    header[kGameMicroseconds] = std::llround(t.gameSeconds * 1e6);
    header[kWallMicroseconds] = std::llround(t.wallSeconds * 1e6);
    header[kLeft] = t.left.value_or(0);
    header[kEvents] = t.events.value_or(0);
    header[kFlags] = (t.left ? kHasLeft : 0) | (t.events ? kHasEvents : 0) |
                     (record.noHostBridge ? kNoHostBridge : 0);
    header[kErrorLines] = record.errorLines;
    header[kReportSize] = static_cast<std::int64_t>(record.report.size());
    std::string bytes(sizeof header, '\0');
    std::memcpy(bytes.data(), header.data(), sizeof header);
    return bytes + record.report;
}

std::size_t ReportSizeOf(const std::string& header) {
    if (header.size() < sizeof(Header))
        return 0;
    std::int64_t size = 0;
    // The size sits at byte 12 * 8 = 96. A negative one comes back as 0 here, and DecodeRecord
    // rejects it later.
    std::memcpy(&size, header.data() + kReportSize * sizeof(std::int64_t), sizeof size);
    return size > 0 ? static_cast<std::size_t>(size) : 0;
}

bool DecodeRecord(const std::string& bytes, MatchRecord& record) {
    Header header{};
    if (bytes.size() < sizeof header)
        return false;
    std::memcpy(header.data(), bytes.data(), sizeof header);
    // The sign is tested first, since a negative size cast to size_t would become huge. The length
    // must match exactly: with a 20-byte report only 124 bytes pass, so cut or overlong input
    // fails and leaves record untouched.
    if (header[kReportSize] < 0 ||
        bytes.size() != sizeof header + static_cast<std::size_t>(header[kReportSize]))
        return false;
    // Clears whatever the caller's record held, since left and events are assigned below only when
    // their flags are set.
    record = MatchRecord{};
    record.number = header[kNumber];
    record.exitCode = static_cast<int>(header[kExitCode]);
    MatchTally& t = record.tally;
    t.matches = header[kMatches];
    t.playerWins = header[kPlayerWins];
    t.enemyWins = header[kEnemyWins];
    t.rounds = header[kRounds];
    t.gameSeconds = static_cast<double>(header[kGameMicroseconds]) / 1e6;
    t.wallSeconds = static_cast<double>(header[kWallMicroseconds]) / 1e6;
    if (header[kFlags] & kHasLeft)
        t.left = header[kLeft];
    if (header[kFlags] & kHasEvents)
        t.events = header[kEvents];
    record.noHostBridge = (header[kFlags] & kNoHostBridge) != 0;
    record.errorLines = header[kErrorLines];
    record.report = bytes.substr(sizeof header);
    return true;
}

}  // namespace app
