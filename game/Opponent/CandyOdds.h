#pragma once
// The chance that a candy kills, or gives back health, from what its side can know: a box holds
// the killers and health candies its label says; those that left the table showing what they
// were are gone; a smashed candy the side never tested may have been any of them; the side's
// own tests settle the candies they were aimed at (and the rest of a killer's kind).
#include <cstddef>

#include "game/Opponent/TableSight.h"

namespace Sight {

struct Odds {
    double killer = 0.0;
    double health = 0.0;
    double safe() const { return 1.0 - killer - health; }
};

Odds OddsOf(const TableSight& sight, std::size_t candy);

}  // namespace Sight
