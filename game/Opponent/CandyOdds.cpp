#include "game/Opponent/CandyOdds.h"

#include <algorithm>

namespace Sight {

Odds OddsOf(const TableSight& sight, std::size_t candy) {
    const CandySight& seen = sight.candies.at(candy);
    const KindSight& kind = sight.kinds.at(seen.kind);
    int unknownHere = 0;
    int knownKillersHere = 0;
    int knownSafeHere = 0;
    for (const CandySight& other : sight.candies) {
        if (other.kind != seen.kind)
            continue;
        if (other.knownKiller)
            ++knownKillersHere;
        else if (other.knownSafe)
            ++knownSafeHere;
        else
            ++unknownHere;
    }
    // Killers not yet placed: among the untested candies here and the unknown gone ones.
    const int killersLeft = std::max(0, kind.boxKillers - kind.killersGone - knownKillersHere);
    const int killerPlaces = unknownHere + kind.unknownGone;
    const double killerChance =
        killerPlaces > 0 ? std::min(1.0, static_cast<double>(killersLeft) / killerPlaces) : 0.0;
    // Health candies are among the candies not known to kill that have not shown what they were.
    const int healthLeft = std::max(0, kind.boxHealth - kind.healthGone);
    const double expectedKillersAmong = killerChance * killerPlaces;
    const double healthPlaces =
        static_cast<double>(killerPlaces + knownSafeHere) - expectedKillersAmong;
    const double healthShare =
        healthPlaces > 0.0 ? std::min(1.0, static_cast<double>(healthLeft) / healthPlaces) : 0.0;

    Odds odds;
    if (seen.knownKiller) {
        odds.killer = 1.0;
    } else if (seen.knownSafe) {
        odds.health = healthShare;
    } else {
        odds.killer = killerChance;
        odds.health = (1.0 - killerChance) * healthShare;
    }
    return odds;
}

}  // namespace Sight
