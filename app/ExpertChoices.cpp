/*
 * Answers the expert bot's questions by looking at the table from the given player's side and
 * putting what is seen through the opponent's own reasoning. Each call takes a fresh look and
 * keeps nothing, so an answer holds only for the table as it stood then. Places in the sight are
 * turned back into the scene's pills before they are returned.
 */
#include "app/ExpertChoices.h"

#include <algorithm>

#include "game/Opponent/CandyOdds.h"
#include "game/Opponent/SeeTable.h"
#include "game/Opponent/SharpPlay.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"

namespace app::expert {

namespace {

bool Holds(const Sight::SideSight& side, Sight::ItemKind kind) {
    return std::find(side.items.begin(), side.items.end(), kind) != side.items.end();
}

// The places are indices into seen.pills, so they must come from the same look at the table.
std::vector<engine::Ref<Pill>> PillsAt(const Sight::SceneSight& seen,
                                       const std::vector<std::size_t>& places) {
    std::vector<engine::Ref<Pill>> pills;
    for (const std::size_t place : places)
        pills.push_back(seen.pills[place]);
    return pills;
}

}  // namespace

Sight::ItemKind ItemToUse(const engine::Ref<Unit>& player) {
    const Sight::TableSight sight = Sight::SeeTable(player).sight;
    const Sight::SideSight& me = sight.me;
    // With no candies left there is nothing to use an item on.
    if (sight.candies.empty())
        return Sight::ItemKind::Other;
    // Holding an item is not enough: it also needs a worthwhile use now, or the next kind gets its
    // turn.
    if (Holds(me, Sight::ItemKind::CopyCat) && Sight::KindToCopy(sight) != Sight::ItemKind::Other)
        return Sight::ItemKind::CopyCat;
    if (Holds(me, Sight::ItemKind::DrugTest) && !Sight::TestTargets(sight).empty())
        return Sight::ItemKind::DrugTest;
    if (Holds(me, Sight::ItemKind::Hammer) && !Sight::SmashTargets(sight).empty())
        return Sight::ItemKind::Hammer;
    if (Holds(me, Sight::ItemKind::Skip) && Sight::WorthSkipping(sight))
        return Sight::ItemKind::Skip;
    if (Holds(me, Sight::ItemKind::Vaccine) && Sight::WorthVaccine(sight))
        return Sight::ItemKind::Vaccine;
    return Sight::ItemKind::Other;
}

// Takes one look for both the choice and the lookup, so the places fit the pills.
std::vector<engine::Ref<Pill>> CandiesToTake(const engine::Ref<Unit>& player) {
    const Sight::SceneSight seen = Sight::SeeTable(player);
    return PillsAt(seen, Sight::BestCandies(seen.sight));
}

std::vector<engine::Ref<Pill>> TestTargets(const engine::Ref<Unit>& player) {
    const Sight::SceneSight seen = Sight::SeeTable(player);
    return PillsAt(seen, Sight::TestTargets(seen.sight));
}

std::vector<engine::Ref<Pill>> SmashTargets(const engine::Ref<Unit>& player) {
    const Sight::SceneSight seen = Sight::SeeTable(player);
    return PillsAt(seen, Sight::SmashTargets(seen.sight));
}

Sight::ItemKind KindToCopy(const engine::Ref<Unit>& player) {
    return Sight::KindToCopy(Sight::SeeTable(player).sight);
}

std::vector<engine::Ref<Item>> OffersToTake(const engine::Ref<Unit>& player) {
    return Sight::OffersWorthMost(player);
}

}  // namespace app::expert
