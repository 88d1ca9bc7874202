/*
 * Turns the record of one finished match into whole counts, adds such counts together and writes a
 * sum as JSON. DetailsOf fills a fresh MatchDetails from the match's figures, Add folds it into a
 * running total, and ToJson prints whichever object it is called on. Count and Add go through
 * MatchDetails::Each, so a count left out there is neither added up nor sized, even if ToJson
 * prints it.
 */
#include "app/MatchDetails.h"

#include <algorithm>
#include <vector>

#include "game/Feedback/MatchRecord.h"

namespace app {

namespace {

// Indexed by item kind, in the same order as uses and the game's usesByKind; reordering one alone
// would put counts under the wrong key.
const char* const kItemNames[MatchDetails::kItemKinds] = {"drug_test", "hammer", "skip", "vaccine",
                                                          "copy_cat"};

std::string Sides(const MatchDetails::Pair& pair) {
    return "{\"player\":" + std::to_string(pair[0]) + ",\"enemy\":" + std::to_string(pair[1]) + "}";
}

std::string Ways(const std::array<std::int64_t, 3>& ways) {
    return "{\"killer\":" + std::to_string(ways[0]) + ",\"sweetness\":" + std::to_string(ways[1]) +
           ",\"other\":" + std::to_string(ways[2]) + "}";
}

}  // namespace

// Counts by visiting a throwaway object, so the number follows Each: at present 52, of which 10
// are uses and 16 matchesByRounds.
std::size_t MatchDetails::Count() {
    std::size_t count = 0;
    MatchDetails details;
    details.Each([&](std::int64_t&) { ++count; });
    return count;
}

void MatchDetails::Add(const MatchDetails& other) {
    // Each hands out mutable references and can't run on a const object, hence the copy. Both
    // walks take the same order, so theirs[i] belongs to the i-th count here.
    std::vector<std::int64_t> theirs;
    MatchDetails copy = other;
    copy.Each([&](std::int64_t& count) { theirs.push_back(count); });
    std::size_t i = 0;
    Each([&](std::int64_t& count) { count += theirs[i++]; });
}

std::string MatchDetails::ToJson() const {
    std::string json = "{\"lost\":{\"player\":" + Ways(playerLost) +
                       ",\"enemy\":" + Ways(enemyLost) +
                       "},\"killers_swallowed\":" + Sides(killersSwallowed) +
                       ",\"last_candy_killers\":" + Sides(lastCandyKillers) + ",\"items\":{";
    for (std::size_t i = 0; i < kItemKinds; ++i)
        json += std::string(i ? "," : "") + "\"" + kItemNames[i] + "\":" + Sides(uses[i]);
    json += "},\"tests_found_killer\":" + Sides(testsFoundKiller) +
            ",\"smashed_killers\":" + Sides(smashedKillers) +
            ",\"vaccine_blocked_drops\":" + Sides(vaccineBlockedDrops) + ",\"player_used\":{";
    for (std::size_t i = 0; i < kItemKinds; ++i) {
        json += std::string(i ? "," : "") + "\"" + kItemNames[i] +
                "\":{\"matches\":" + std::to_string(playerUsedIn[i]) +
                ",\"wins\":" + std::to_string(playerUsedWins[i]) + "}";
    }
    json += "},\"matches_by_rounds\":[";
    for (std::size_t i = 0; i < kLongest; ++i)
        json += std::string(i ? "," : "") + std::to_string(matchesByRounds[i]);
    return json + "]}";
}

MatchDetails DetailsOf(const ::MatchRecord& record) {
    MatchDetails details;
    const MatchFigures& figures = record.figures();
    // The index into the three ways that Ways() prints: killer, sweetness, other.
    const std::size_t way = record.ending() == MatchEnding::KillerCandy ? 0
                            : record.ending() == MatchEnding::Sweetness ? 1
                                                                        : 2;
    // The loser's side gets the count: a match the player won by sweetness adds one to
    // enemyLost[1].
    ++(record.playerWon() ? details.enemyLost : details.playerLost)[way];
    for (std::size_t side = 0; side < 2; ++side) {
        details.killersSwallowed[side] = figures.killersSwallowed[side];
        details.lastCandyKillers[side] = figures.lastCandyKillers[side];
        details.testsFoundKiller[side] = figures.testsFoundKiller[side];
        details.smashedKillers[side] = figures.smashedKillers[side];
        details.vaccineBlockedDrops[side] = figures.vaccineBlockedDrops[side];
        for (std::size_t kind = 0; kind < MatchDetails::kItemKinds; ++kind)
            details.uses[kind][side] = figures.usesByKind[kind][side];
    }
    for (std::size_t kind = 0; kind < MatchDetails::kItemKinds; ++kind) {
        // One per match, however often the item was used, so that wins can be set against matches:
        // three hammers in a won match give 3 uses, 1 match and 1 win.
        if (figures.usesByKind[kind][0] > 0) {
            details.playerUsedIn[kind] = 1;
            details.playerUsedWins[kind] = record.playerWon() ? 1 : 0;
        }
    }
    // Keeps the index inside the array: 20 rounds become 16 and land in slot 15, 0 rounds become 1
    // and land in slot 0.
    const int rounds = std::clamp(figures.rounds, 1, static_cast<int>(MatchDetails::kLongest));
    details.matchesByRounds[static_cast<std::size_t>(rounds - 1)] = 1;
    return details;
}

}  // namespace app
