/*
 * Picks at most one item by trying fixed rules from top to bottom on the view alone, so the first
 * that holds decides and the same view gives the same answer.
 */
#include "app/BotItemPolicy.h"

#include <algorithm>

namespace app {

namespace {

bool Holds(const BotTurnView& view, BotItem kind) {
    return std::find(view.held.begin(), view.held.end(), kind) != view.held.end();
}

}  // namespace

BotItem BestToCopy(const std::vector<BotItem>& items) {
    // The list order is the ranking: {Skip, Hammer} gives Hammer, and {CopyCat} alone gives None.
    for (const BotItem kind :
         {BotItem::DrugTest, BotItem::Hammer, BotItem::Vaccine, BotItem::Skip}) {
        if (std::find(items.begin(), items.end(), kind) != items.end())
            return kind;
    }
    return BotItem::None;
}

BotItem ItemToUse(const BotTurnView& view) {
    if (view.pillsOnTable < 1)
        return BotItem::None;
    // Either fact means there is a pill to take without risk, so DrugTest and Skip are not spent
    // this time.
    const bool safeChoice = view.knownSafe > 0 || view.kindWithoutKiller;
    if (Holds(view, BotItem::CopyCat) && BestToCopy(view.opponents) != BotItem::None)
        return BotItem::CopyCat;
    // The last pill of a kind that still holds its killer is that killer.
    if (Holds(view, BotItem::Hammer) &&
        (view.knownKillers > 0 || (view.pillsOnTable == 1 && !view.kindWithoutKiller)))
        return BotItem::Hammer;
    if (Holds(view, BotItem::DrugTest) && !safeChoice && view.unknownPills > 0)
        return BotItem::DrugTest;
    if (Holds(view, BotItem::Vaccine) && !view.vaccinated && view.tolerance <= kLowTolerance &&
        !view.knowsTolerancePill)
        return BotItem::Vaccine;
    if (Holds(view, BotItem::Skip) && !safeChoice)
        return BotItem::Skip;
    return BotItem::None;
}

}  // namespace app
