#pragma once
// The choices of the expert bot (--bot expert): the player's side played by the reasoning of
// the hard opponent, from what the player can know (game/Opponent). It chooses; the player bot
// clicks what it chose, through the pointer like the basic bot. Each choice comes as the
// candidates tied for best, for the bot to draw among.
#include <vector>

#include "engine/Engine.h"
#include "game/Opponent/TableSight.h"

class Item;
class Pill;
class Unit;

namespace app::expert {

// The item kind to take up or use now, in the opponent's order (copy-cat, drug test, hammer,
// skip, vaccine); Other to go on to a candy.
Sight::ItemKind ItemToUse(const engine::Ref<Unit>& player);
// The candies to take.
std::vector<engine::Ref<Pill>> CandiesToTake(const engine::Ref<Unit>& player);
// Where a drug test or a hammer in hand goes.
std::vector<engine::Ref<Pill>> TestTargets(const engine::Ref<Unit>& player);
std::vector<engine::Ref<Pill>> SmashTargets(const engine::Ref<Unit>& player);
// The kind a copy-cat in hand copies; Other when none of the other side's is worth it.
Sight::ItemKind KindToCopy(const engine::Ref<Unit>& player);
// The offered items worth most.
std::vector<engine::Ref<Item>> OffersToTake(const engine::Ref<Unit>& player);

}  // namespace app::expert
