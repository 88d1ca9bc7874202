#pragma once
// The table as one side sees it in the match scene: the candies on it (with the pills they
// are, in the same order), their kinds and what those kinds' boxes said, what left the table
// this round as that side saw it go, its own tests, and both sides' vitals and items.
#include <vector>

#include "engine/Engine.h"
#include "game/Opponent/TableSight.h"

class Item;
class Pill;
class Unit;

namespace Sight {

struct SceneSight {
    TableSight sight;
    std::vector<engine::Ref<Pill>> pills;  // pills[i] is sight.candies[i]
};

// The side's view; the other side is the other unit of the match.
SceneSight SeeTable(const engine::Ref<Unit>& side);
ItemKind KindOf(const Item& item);
SideSight SeeSide(Unit& unit);
// The side's offered items worth most to it now.
std::vector<engine::Ref<Item>> OffersWorthMost(const engine::Ref<Unit>& side);

}  // namespace Sight
