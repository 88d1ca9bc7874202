#pragma once
// What one side can know of the table in its turn, as plain data: the kinds out with what their
// boxes say, what has left the table and what it showed, the candies on the table with what the
// side's own drug tests told it, and both sides' vitals and items. Nothing in it says whether
// an untested candy kills: a side cannot know that, so its reasoning cannot use it.
#include <cstddef>
#include <vector>

namespace Sight {

enum class ItemKind { DrugTest, Hammer, Skip, Vaccine, CopyCat, Other };

struct KindSight {
    // What the box said: its candies, its killers, its health candies.
    int boxCandies = 0;
    int boxKillers = 0;
    int boxHealth = 0;
    int influence = 0;  // a safe candy's change to its taker's sweetness
    // Left the table this round: those whose nature the side knows, and the others (smashed
    // without its having tested them).
    int killersGone = 0;
    int healthGone = 0;
    int safeGone = 0;
    int unknownGone = 0;
};

struct CandySight {
    std::size_t kind = 0;  // into TableSight::kinds
    bool knownKiller = false;
    bool knownSafe = false;
};

struct SideSight {
    int health = 0;
    int maxHealth = 0;
    int tolerance = 0;
    int maxTolerance = 0;
    bool vaccinated = false;
    std::vector<ItemKind> items;  // held, not offered
};

struct TableSight {
    std::vector<KindSight> kinds;
    std::vector<CandySight> candies;
    SideSight me;    // the side whose turn it is
    SideSight them;  // the other side
};

}  // namespace Sight
