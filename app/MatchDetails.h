#pragma once
// What --details adds to a --matches summary: how the matches ended and how long they were,
// which items each side used with what result, and how the player fared in the matches where
// it used each kind. Whole counts only, so they add up in any order; each pair is the
// player's, then the opponent's.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class MatchRecord;

namespace app {

struct MatchDetails {
    static constexpr std::size_t kItemKinds = 5;  // drug test, hammer, skip, vaccine, copy-cat
    static constexpr std::size_t kLongest = 16;   // matches of 16 rounds or more share a count
    using Pair = std::array<std::int64_t, 2>;

    // How the loser lost its last health point: a killer candy, sweetness, anything else.
    std::array<std::int64_t, 3> playerLost{};
    std::array<std::int64_t, 3> enemyLost{};
    Pair killersSwallowed{};
    Pair lastCandyKillers{};  // a round's last candy, swallowed, and a killer
    std::array<Pair, kItemKinds> uses{};
    Pair testsFoundKiller{};
    Pair smashedKillers{};
    Pair vaccineBlockedDrops{};
    // Matches in which the player used an item of the kind, and the player's wins among them.
    std::array<std::int64_t, kItemKinds> playerUsedIn{};
    std::array<std::int64_t, kItemKinds> playerUsedWins{};
    std::array<std::int64_t, kLongest> matchesByRounds{};  // [i]: matches of i+1 rounds

    // Every count, in one fixed order.
    template <class Visit>
    void Each(Visit&& visit) {
        for (auto* group : {&playerLost, &enemyLost})
            for (auto& count : *group)
                visit(count);
        for (auto* pair : {&killersSwallowed, &lastCandyKillers})
            for (auto& count : *pair)
                visit(count);
        for (auto& pair : uses)
            for (auto& count : pair)
                visit(count);
        for (auto* pair : {&testsFoundKiller, &smashedKillers, &vaccineBlockedDrops})
            for (auto& count : *pair)
                visit(count);
        for (auto* group : {&playerUsedIn, &playerUsedWins})
            for (auto& count : *group)
                visit(count);
        for (auto& count : matchesByRounds)
            visit(count);
    }
    static std::size_t Count();

    void Add(const MatchDetails& other);
    std::string ToJson() const;
};

// One finished match as its record tells it.
MatchDetails DetailsOf(const ::MatchRecord& record);

}  // namespace app
