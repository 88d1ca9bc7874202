// The odds a side gives a candy from what it can know: the box's label, what left the table
// and what it showed, and its own tests.
#include <gtest/gtest.h>

#include <vector>

#include "game/Opponent/CandyOdds.h"

namespace {

using Sight::CandySight;
using Sight::KindSight;
using Sight::TableSight;

// Each row is one table with a single kind of candy, and its odds can be checked by counting the
// candies that could still be the killer or the health one.
TEST(CandyOdds, FromTheLabelWhatLeftTheTableAndTheSidesOwnTests) {
    const struct {
        const char* name;
        // What the label promised and what has left the table. In each row boxCandies less the
        // gone counts equals the number of candies listed, so a new row must keep the two in step.
        KindSight kind;
        std::vector<CandySight> candies;  // all of kind 0; the first is the one asked about
        // With three candies, one killer and one health, a candy tested safe leaves the killer
        // among the other two. The health candy is then one of two harmless ones, hence 0.0 and
        // 0.5.
        double killer, health;
    } cases[] = {
        {"nothing known: 1 killer and 1 health among 4",
         {.boxCandies = 4, .boxKillers = 1, .boxHealth = 1},
         {{}, {}, {}, {}},
         0.25,
         0.25},
        {"a box without killers", {.boxCandies = 2}, {{}, {}}, 0.0, 0.0},
        {"its mate swallowed and safe: the last one is the killer",
         {.boxCandies = 2, .boxKillers = 1, .safeGone = 1},
         {{}},
         1.0,
         0.0},
        {"the killer swallowed: the rest are safe",
         {.boxCandies = 3, .boxKillers = 1, .killersGone = 1},
         {{}, {}},
         0.0,
         0.0},
        {"its mate smashed unseen: the killer may have gone with it",
         {.boxCandies = 2, .boxKillers = 1, .unknownGone = 1},
         {{}},
         0.5,
         0.0},
        {"a mate tested safe",
         {.boxCandies = 3, .boxKillers = 1},
         {{}, {.knownSafe = true}, {}},
         0.5,
         0.0},
        {"a mate tested a killer",
         {.boxCandies = 3, .boxKillers = 1},
         {{}, {.knownKiller = true}, {}},
         0.0,
         0.0},
        {"tested safe itself, the health candy still among the rest",
         {.boxCandies = 3, .boxKillers = 1, .boxHealth = 1},
         {{.knownSafe = true}, {}, {}},
         0.0,
         0.5},
        {"the health candy swallowed: none left",
         {.boxCandies = 4, .boxKillers = 1, .boxHealth = 1, .healthGone = 1},
         {{}, {}, {}},
         1.0 / 3.0,
         0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableSight sight;
        // The only kind takes index 0, the one the candies refer to.
        sight.kinds = {c.kind};
        sight.candies = c.candies;
        const Sight::Odds odds = Sight::OddsOf(sight, 0);
        // A tolerance, since odds such as 1.0 / 3.0 have no exact double.
        EXPECT_NEAR(odds.killer, c.killer, 1e-9);
        EXPECT_NEAR(odds.health, c.health, 1e-9);
    }
}

}  // namespace
