/*
 * Builds the plain-data picture that the opponent's scoring works on, reading live pills, units
 * and items once so that the scoring never touches the scene. SeeTable walks the candies on the
 * table, then those that left this round, and files both under shared kind entries; SeeSide adds
 * each side's vitals and items. Only what the given side has tested or seen shown is recorded as
 * known. OffersWorthMost uses the same views to rank offered items and maps the winning places
 * back to the item objects.
 */
#include "game/Opponent/SeeTable.h"

#include <algorithm>
#include <memory>

#include "game/Opponent/SharpPlay.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/ItemData.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillData.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"

namespace Sight {

namespace {

// Linear search by Ref equality; an empty list holds nothing.
template <class T>
bool Holds(const std::vector<engine::Ref<T>>& list, const engine::Ref<T>& entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
}

// Finds the kind's place, adding it on first sight with its box's numbers. The kinds list and
// sight.kinds grow together, so one index serves both; pushing to just one would attach candies to
// the wrong box.
std::size_t KindIndex(TableSight& sight, std::vector<std::shared_ptr<PillData>>& kinds,
                      const std::shared_ptr<PillData>& kind) {
    const auto found = std::find(kinds.begin(), kinds.end(), kind);
    if (found != kinds.end())
        return static_cast<std::size_t>(found - kinds.begin());
    kinds.push_back(kind);
    KindSight seen;
    seen.boxCandies = kind->numberOfPills;
    seen.boxKillers = kind->numberOfDeathPills;
    seen.boxHealth = kind->numberOfHealthPills;
    seen.influence = kind->toleranceInfluence;
    sight.kinds.push_back(seen);
    return kinds.size() - 1;
}

}  // namespace

ItemKind KindOf(const Item& item) {
    const auto& kind = item.AssignedItemData();
    // Checked first, so an item with no kind is Other whatever the calls below return. The
    // comparisons after it are by asset identity, not by name.
    if (!kind)
        return ItemKind::Other;
    if (kind == ItemData::DrugTest())
        return ItemKind::DrugTest;
    if (kind == ItemData::Hammer())
        return ItemKind::Hammer;
    if (kind == ItemData::Skip())
        return ItemKind::Skip;
    if (kind == ItemData::Vaccine())
        return ItemKind::Vaccine;
    if (kind == ItemData::CopyCat())
        return ItemKind::CopyCat;
    return ItemKind::Other;
}

SideSight SeeSide(Unit& unit) {
    SideSight side;
    side.health = unit.CurrentHealth();
    side.maxHealth = unit.MaxHealth();
    side.tolerance = unit.CurrentTolerance();
    side.maxTolerance = unit.MaxTolerance();
    side.vaccinated = unit.HasVaccine();
    // Empty slots are skipped and duplicates kept, since the scoring counts how many of a kind are
    // held.
    for (const auto& item : unit.ChosenItems()) {
        if (item)
            side.items.push_back(KindOf(*item));
    }
    return side;
}

std::vector<engine::Ref<Item>> OffersWorthMost(const engine::Ref<Unit>& side) {
    std::vector<engine::Ref<Item>> best;
    const auto units = UnitManager::Existing();
    if (!side || !units)
        return best;
    // Filled in step, so a place in kinds is also the place in offered, even after empty options
    // are skipped.
    std::vector<engine::Ref<Item>> offered;
    std::vector<ItemKind> kinds;
    for (const auto& option : side->ItemOptions()) {
        if (option) {
            offered.push_back(option);
            kinds.push_back(KindOf(*option));
        }
    }
    const engine::Ref<Unit> other = units->OtherUnit(side);
    // With no other unit a default side stands in, and the offers are still ranked.
    const SideSight them = other ? SeeSide(*other) : SideSight{};
    for (const std::size_t place : BestOffers(kinds, SeeSide(*side), them))
        best.push_back(offered[place]);
    return best;
}

SceneSight SeeTable(const engine::Ref<Unit>& side) {
    SceneSight seen;
    TableSight& sight = seen.sight;
    std::vector<std::shared_ptr<PillData>> kinds;
    const auto pills = PillManager::Existing();
    const auto units = UnitManager::Existing();
    // Any of the three missing gives an empty view: no candies and default sides.
    if (!pills || !units || !side)
        return seen;
    for (const auto& pill : pills->CurrentPills()) {
        if (!pill || !pill->AssignedPillData())
            continue;
        CandySight candy;
        candy.kind = KindIndex(sight, kinds, pill->AssignedPillData());
        candy.knownKiller = Holds(side->KnownKillerPills(), pill);
        // Known killer wins if both lists hold the pill, so a candy is never marked as both.
        candy.knownSafe = !candy.knownKiller && Holds(side->KnownSafePills(), pill);
        sight.candies.push_back(candy);
        seen.pills.push_back(pill);
    }
    for (const LeftCandy& left : pills->LeftThisRound()) {
        if (!left.kind)
            continue;
        // The reference is good for this pass only: KindIndex may grow sight.kinds on the next one
        // and move its entries.
        KindSight& kind = sight.kinds[KindIndex(sight, kinds, left.kind)];
        // The order of these tests matters. A candy neither shown nor tested by this side counts
        // as unknown even if it was a killer, so hidden facts do not leak into the odds. A health
        // candy the side had tested but never saw shown counts as safe, because a test does not
        // tell health from harmless.
        if (!left.shown && !Holds(left.knownTo, side))
            ++kind.unknownGone;
        else if (left.killer)
            ++kind.killersGone;
        else if (left.health && left.shown)
            ++kind.healthGone;
        else
            ++kind.safeGone;
    }
    sight.me = SeeSide(*side);
    if (const auto other = units->OtherUnit(side))
        sight.them = SeeSide(*other);
    return seen;
}

}  // namespace Sight
