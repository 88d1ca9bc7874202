#pragma once
// Which of its items the --autoplay bot uses in its turn, from what it sees of the table. Kept
// apart from the pointer work so the choices can be checked case by case.
#include <vector>

namespace app {

enum class BotItem { None, DrugTest, Hammer, Skip, Vaccine, CopyCat };

struct BotTurnView {
    std::vector<BotItem> held;       // the bot's usable items
    std::vector<BotItem> opponents;  // the other side's items
    int pillsOnTable = 0;
    int unknownPills = 0;  // neither known safe nor known killer
    int knownSafe = 0;
    int knownKillers = 0;
    bool knowsTolerancePill = false;  // a known safe pill that raises tolerance
    bool kindWithoutKiller = false;   // some kind on the table has no killer left among it
    int tolerance = 0;
    bool vaccinated = false;
};

// Tolerance at or below this is low: the next draining pill may cost a health point.
inline constexpr int kLowTolerance = 2;

// One item to use now, or None to go on to a pill.
BotItem ItemToUse(const BotTurnView& view);

// The kind most worth copying among these items, or None (a copy of a copy-cat gains nothing).
BotItem BestToCopy(const std::vector<BotItem>& items);

}  // namespace app
