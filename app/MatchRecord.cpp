/*
 * Sums up match records and carries a single record through a pipe as bytes. MatchSums::Add folds
 * in one record at a time, and ToTally hands the sums back as a tally. EncodeRecord lays out a
 * fixed part, made of the header numbers and then the detail counts, and puts the report text
 * behind it. A reader can take RecordHeaderSize() bytes, ask ReportSizeOf how many more follow,
 * and give the whole to DecodeRecord. Numbers are copied in the machine's own byte order, so both
 * ends must be the same build on the same kind of machine.
 */
#include "app/MatchRecord.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/Rules/MatchOptions.h"

namespace app {

void MatchSums::Add(const MatchRecord& record) {
    const MatchTally& t = record.tally;
    matches += t.matches;
    playerWins += t.playerWins;
    enemyWins += t.enemyWins;
    rounds += t.rounds;
    // Whole microseconds add up to the same sum in whatever order the workers' matches arrive,
    // which floating-point seconds need not. Each match is rounded once: 12.3456784 s adds
    // 12345678.
    gameMicroseconds += std::llround(t.gameSeconds * 1e6);
    // Tests whether the values are present, not whether they are above zero: a random-play match
    // with no events still marks the run.
    if (t.left || t.events)
        randomPlay = true;
    left += t.left.value_or(0);
    events += t.events.value_or(0);
    errorLines += record.errorLines;
    matchesWithErrors += record.errorLines > 0 ? 1 : 0;
    Merge(difficulty, t.difficulty);
    Merge(deals, t.deals);
    details.Add(t.details);
}

// The wall time comes from the caller, since matches played side by side overlap and their own
// times would add up to too much.
MatchTally MatchSums::ToTally(double wallSeconds) const {
    MatchTally tally;
    tally.matches = matches;
    tally.playerWins = playerWins;
    tally.enemyWins = enemyWins;
    tally.rounds = rounds;
    tally.gameSeconds = gameSeconds();
    tally.wallSeconds = wallSeconds;
    tally.difficulty = difficulty;
    tally.deals = deals;
    tally.details = details;
    // Otherwise both stay unset, which tells a run without random play from one that counted zero.
    if (randomPlay) {
        tally.left = left;
        tally.events = events;
    }
    return tally;
}

namespace {

// The fixed part, field by field; the report follows it.
enum Field {
    // Each name is an index into Header. Encoding, decoding and ReportSizeOf share them, and
    // kFieldCount must stay last because it sizes the array.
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
    kDifficulty,  // -1 for none, -2 for mixed, else the level's number
    kDeals,       // likewise
    kReportSize,
    kFieldCount
};
// Separate bits of kFlags. They keep an absent left or events apart from a zero, as both are
// stored as 0.
constexpr std::int64_t kHasLeft = 1, kHasEvents = 2, kNoHostBridge = 4;
using Header = std::array<std::int64_t, kFieldCount>;

// The names a match's choices go by, as numbers for the pipe.
template <class Choice, std::size_t N>
std::int64_t CodeOf(const std::string& name, const std::array<Choice, N>& choices) {
    if (name.empty())
        return -1;
    for (std::size_t i = 0; i < N; ++i) {
        if (name == MatchOptions::Name(choices[i]))
            return static_cast<std::int64_t>(i);
    }
    // A name outside the list, such as that of mixed choices, can't be told from another unlisted
    // one; NameOf turns them all into "mixed".
    return -2;
}

template <class Choice, std::size_t N>
std::string NameOf(std::int64_t code, const std::array<Choice, N>& choices) {
    if (code == -1)
        return {};
    if (code < 0 || code >= static_cast<std::int64_t>(N))
        return "mixed";
    return MatchOptions::Name(choices[static_cast<std::size_t>(code)]);
}

// A choice's position is its code in the pipe, so Hard travels as 2.
constexpr std::array kDifficulties{MatchOptions::Difficulty::Easy, MatchOptions::Difficulty::Normal,
                                   MatchOptions::Difficulty::Hard};
constexpr std::array kDealKinds{MatchOptions::Deals::Classic, MatchOptions::Deals::Varied};

// With 15 header fields and 52 counts of 8 bytes each, 120 + 416 = 536 bytes.
std::size_t FixedSize() {
    return sizeof(Header) + MatchDetails::Count() * sizeof(std::int64_t);
}

}  // namespace

std::size_t RecordHeaderSize() {
    return FixedSize();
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
    header[kDifficulty] = CodeOf(t.difficulty, kDifficulties);
    header[kDeals] = CodeOf(t.deals, kDealKinds);
    header[kReportSize] = static_cast<std::int64_t>(record.report.size());
    std::vector<std::int64_t> counts;
    MatchDetails details = t.details;
    details.Each([&](std::int64_t& count) { counts.push_back(count); });
    // Sized for header and counts together, so the two copies below fill it exactly; the report is
    // appended after.
    std::string bytes(FixedSize(), '\0');
    std::memcpy(bytes.data(), header.data(), sizeof header);
    std::memcpy(bytes.data() + sizeof header, counts.data(), counts.size() * sizeof(std::int64_t));
    return bytes + record.report;
}

// Needs only the header's bytes. A short header or a negative size gives 0, the same answer as an
// empty report.
std::size_t ReportSizeOf(const std::string& header) {
    if (header.size() < sizeof(Header))
        return 0;
    std::int64_t size = 0;
    std::memcpy(&size, header.data() + kReportSize * sizeof(std::int64_t), sizeof size);
    return size > 0 ? static_cast<std::size_t>(size) : 0;
}

// On false, record is left as it was: both size checks come before the first write to it.
bool DecodeRecord(const std::string& bytes, MatchRecord& record) {
    Header header{};
    if (bytes.size() < FixedSize())
        return false;
    std::memcpy(header.data(), bytes.data(), sizeof header);
    // The sign is checked first, as a negative size would turn into a huge unsigned one. The
    // length must then match exactly: a 10-byte report needs 546 bytes, and one more or less is
    // refused.
    if (header[kReportSize] < 0 ||
        bytes.size() != FixedSize() + static_cast<std::size_t>(header[kReportSize]))
        return false;
    // Clears what the caller's record held, so that left and events stay unset when their flags
    // are missing.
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
    t.difficulty = NameOf(header[kDifficulty], kDifficulties);
    t.deals = NameOf(header[kDeals], kDealKinds);
    const char* counts = bytes.data() + sizeof header;
    // Reads the counts back in the order EncodeRecord wrote them, since both use Each. Copying
    // byte by byte avoids relying on the string's alignment.
    t.details.Each([&](std::int64_t& count) {
        std::memcpy(&count, counts, sizeof count);
        counts += sizeof count;
    });
    record.report = bytes.substr(FixedSize());
    return true;
}

}  // namespace app
