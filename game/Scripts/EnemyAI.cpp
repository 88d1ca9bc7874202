#include "game/Scripts/EnemyAI.h"

#include <algorithm>
#include <memory>

#include "engine/Random.h"
#include "game/Framework/ListExtensions.h"
#include "game/Opponent/SeeTable.h"
#include "game/Opponent/SharpPlay.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/ItemData.h"
#include "game/Scripts/ItemManager.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillData.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"

namespace {

using PillList = std::vector<engine::Ref<Pill>>;

// The pills of one kind are those sharing one PillData object.
std::vector<std::shared_ptr<PillData>> DistinctKinds(const PillList& pills) {
    std::vector<std::shared_ptr<PillData>> kinds;
    for (const auto& pill : pills) {
        const auto& kind = pill->AssignedPillData();
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
            kinds.push_back(kind);
    }
    return kinds;
}

PillList PillsOfKind(const PillList& pills, const std::shared_ptr<PillData>& kind) {
    PillList ofKind;
    for (const auto& pill : pills) {
        if (pill->AssignedPillData() == kind)
            ofKind.push_back(pill);
    }
    return ofKind;
}

bool HasKiller(const PillList& pills) {
    return std::any_of(pills.begin(), pills.end(),
                       [](const engine::Ref<Pill>& p) { return p->IsKillerPill(); });
}

bool Contains(const PillList& pills, const engine::Ref<Pill>& pill) {
    return std::find(pills.begin(), pills.end(), pill) != pills.end();
}

PillList Without(const PillList& pills, const PillList& excluded) {
    PillList kept;
    for (const auto& pill : pills) {
        if (!Contains(excluded, pill))
            kept.push_back(pill);
    }
    return kept;
}

std::vector<engine::Ref<Item>> ItemsOfKind(const std::vector<engine::Ref<Item>>& items,
                                           const std::shared_ptr<ItemData>& kind) {
    std::vector<engine::Ref<Item>> ofKind;
    for (const auto& item : items) {
        if (item && item->AssignedItemData() == kind)
            ofKind.push_back(item);
    }
    return ofKind;
}

bool StillEnemysTurn() {
    return RoundManager::Instance()->CurrentState() == RoundStates::EnemysTurn;
}

std::shared_ptr<ItemData> DataOf(Sight::ItemKind kind) {
    switch (kind) {
        case Sight::ItemKind::DrugTest:
            return ItemData::DrugTest();
        case Sight::ItemKind::Hammer:
            return ItemData::Hammer();
        case Sight::ItemKind::Skip:
            return ItemData::Skip();
        case Sight::ItemKind::Vaccine:
            return ItemData::Vaccine();
        case Sight::ItemKind::CopyCat:
            return ItemData::CopyCat();
        case Sight::ItemKind::Other:
            break;
    }
    return nullptr;
}

// One of the pills at these places of the sight, drawn from the shared generator.
engine::Ref<Pill> PickAmong(const Sight::SceneSight& seen, const std::vector<std::size_t>& places) {
    using Framework::ListExtensions::ChooseRandom;
    PillList pills;
    for (const std::size_t place : places)
        pills.push_back(seen.pills[place]);
    return ChooseRandom(pills);
}

std::int32_t HighestTolerance(const PillList& pills) {
    std::int32_t highest = -10;
    for (const auto& pill : pills)
        highest = std::max(highest, pill->AssignedPillData()->toleranceInfluence);
    return highest;
}

}  // namespace

void EnemyAI::Start() {
    _assignedUnit = GetComponent<Unit>();
    _difficulty = MatchOptions::StoredDifficulty();
}

bool EnemyAI::NeedAndCanTakeTolerance(
    const std::vector<engine::Ref<Pill>>& currentPillOptions) const {
    PillList givers = currentPillOptions;
    if (_assignedUnit->CurrentTolerance() > 2)
        return false;
    std::erase_if(givers, [](const engine::Ref<Pill>& p) {
        return p->AssignedPillData()->toleranceInfluence <= 0;
    });
    return !givers.empty();
}

bool EnemyAI::KillerPillsBeenTaken(const std::vector<engine::Ref<Pill>>& currentPillOptions) const {
    for (const auto& kind : DistinctKinds(currentPillOptions)) {
        if (!HasKiller(PillsOfKind(currentPillOptions, kind)))
            return true;
    }
    return false;
}

std::vector<engine::Ref<Pill>> EnemyAI::NonKillerPillOptions(
    const std::vector<engine::Ref<Pill>>& currentPillOptions) const {
    PillList result;
    for (const auto& kind : DistinctKinds(currentPillOptions)) {
        const PillList ofKind = PillsOfKind(currentPillOptions, kind);
        if (!HasKiller(ofKind))
            result.insert(result.end(), ofKind.begin(), ofKind.end());
    }
    return result;
}

std::int32_t EnemyAI::HighestSafePillTolerance() const {
    return HighestTolerance(_assignedUnit->KnownSafePills());
}

std::int32_t EnemyAI::HighestPillTolerance() const {
    const PillList current = PillManager::Instance()->CurrentPills();
    return HighestTolerance(current);
}

void EnemyAI::EnemyDecisions() {
    StartRoutine(EnemyDecisionsRoutine());
}

engine::Routine EnemyAI::EnemyDecisionsRoutine() {
    co_await engine::Wait(1.5f);
    co_await UseItemsRoutine();

    // An item's animation may still hold the flag; the pill waits for it, or it would not be
    // taken at all and the turn would never end.
    if (RoundManager::Instance()->AnimationPlaying())
        co_await engine::WaitUntil([] { return !RoundManager::Instance()->AnimationPlaying(); });
    // An item may have passed the turn or emptied the table.
    if (RoundManager::Instance()->CurrentState() == RoundStates::EnemysTurn) {
        engine::Ref<Pill> pill;
        if (Hard())
            pill = ChooseByOdds();
        else if (_difficulty == MatchOptions::Difficulty::Easy && engine::Random::Range(0, 2) == 0)
            pill = ChooseAtRandom();
        else
            pill = ChooseByRules();
        if (pill)
            pill->ChoosePill();
    }
    // Every sequence frees the flag it took, so the turn frees nothing itself: a clear here
    // would free a lock taken since (the player's pill, after the enemy's skip).
}

engine::Routine EnemyAI::UseItemsRoutine() {
    if (!ItemManager::Instance())
        co_return;
    // The kinds in their order, each at most once. The pass ends once the turn is over: a hammer
    // that emptied the table has sent the round to the item offer, and a skip or vaccine spent
    // then would be wasted (a skip would even start the offer a second time).
    for (const auto pass :
         {&EnemyAI::CopyCatRoutine, &EnemyAI::DrugTestRoutine, &EnemyAI::HammerRoutine,
          &EnemyAI::SkipRoutine, &EnemyAI::VaccineRoutine}) {
        if (!StillEnemysTurn())
            co_return;
        co_await (this->*pass)();
    }
}

engine::Routine EnemyAI::CopyCatRoutine() {
    if (!ItemManager::Instance()->HasCopyCat(_assignedUnit))
        co_return;
    const std::vector<engine::Ref<Item>> playersItems =
        UnitManager::Instance()->OtherUnit(_assignedUnit)->ChosenItems();
    if (Hard()) {
        // The player's item worth most now, if any is.
        if (const auto kind = DataOf(Sight::KindToCopy(Sight::SeeTable(_assignedUnit).sight)))
            co_await CopyItemRoutine(kind);
    } else if (!playersItems.empty()) {
        // Drawn over the items, not the kinds: a kind held twice is copied twice as often.
        const int index = engine::Random::Range(0, static_cast<int>(playersItems.size()));
        if (const engine::Ref<Item> model = playersItems[static_cast<std::size_t>(index)])
            co_await CopyItemRoutine(model->AssignedItemData());
    }
    co_await engine::Wait(1.0f);
}

engine::Routine EnemyAI::DrugTestRoutine() {
    using Framework::ListExtensions::ChooseRandom;
    if (!ItemManager::Instance()->HasDrugTest(_assignedUnit))
        co_return;
    const PillList current = PillManager::Instance()->CurrentPills();
    if (Hard()) {
        // The test that most improves the choice of candy, when one is worth its keep.
        const Sight::SceneSight seen = Sight::SeeTable(_assignedUnit);
        const std::vector<std::size_t> targets = Sight::TestTargets(seen.sight);
        if (!targets.empty()) {
            co_await UseItemOfKind(ItemData::DrugTest());
            co_await engine::Wait(1.0f);
            if (const engine::Ref<Pill> pill = PickAmong(seen, targets))
                co_await pill->IdentifyPillRoutine();
        }
    } else if (NeedAndCanTakeTolerance(current) || !KillerPillsBeenTaken(current)) {
        // Worth testing: pills that give tolerance and are not known, or known by kind, to kill.
        const PillList& killers = _assignedUnit->KnownKillerPills();
        tolerancePillOptions.clear();  // a pass stopped halfway may have left some
        for (const auto& pill : current) {
            const bool ofKillersKind =
                std::any_of(killers.begin(), killers.end(), [&](const engine::Ref<Pill>& k) {
                    return k && k->AssignedPillData() == pill->AssignedPillData();
                });
            if (pill->AssignedPillData()->toleranceInfluence > 0 && !Contains(killers, pill) &&
                !ofKillersKind)
                tolerancePillOptions.push_back(pill);
        }
        if (tolerancePillOptions.size() >= 2) {
            co_await UseItemOfKind(ItemData::DrugTest());
            co_await engine::Wait(1.0f);
            if (const engine::Ref<Pill> pill = ChooseRandom(tolerancePillOptions))
                co_await pill->IdentifyPillRoutine();
        }
    }
    tolerancePillOptions.clear();
    co_await engine::Wait(1.0f);
}

engine::Routine EnemyAI::HammerRoutine() {
    using Framework::ListExtensions::ChooseRandom;
    if (!ItemManager::Instance()->HasHammer(_assignedUnit))
        co_return;
    // (i): one known killer among three pills; (ii): the last pill still holds its kind's killer.
    const auto oneKnownKillerOfThree = [&](const PillList& pills) {
        return _assignedUnit->KnownKillerPills().size() == 1 && pills.size() == 3;
    };
    const PillList current = PillManager::Instance()->CurrentPills();
    if (Hard()) {
        if (Sight::SmashTargets(Sight::SeeTable(_assignedUnit).sight).empty())
            co_return;
        co_await UseItemOfKind(ItemData::Hammer());
        co_await engine::Wait(1.0f);
        const Sight::SceneSight seen = Sight::SeeTable(_assignedUnit);
        if (const engine::Ref<Pill> target = PickAmong(seen, Sight::SmashTargets(seen.sight)))
            co_await target->DestroyPillRoutine();
        co_await engine::Wait(1.0f);
        co_return;
    }
    if (!oneKnownKillerOfThree(current) && (KillerPillsBeenTaken(current) || current.size() > 1))
        co_return;
    co_await UseItemOfKind(ItemData::Hammer());
    co_await engine::Wait(1.0f);
    const PillList now = PillManager::Instance()->CurrentPills();
    const PillList targets =
        oneKnownKillerOfThree(now) ? Without(now, _assignedUnit->KnownKillerPills()) : now;
    if (const engine::Ref<Pill> target = ChooseRandom(targets))
        co_await target->DestroyPillRoutine();
    // Also gives the hammer's animation its time before the turn goes on.
    co_await engine::Wait(1.0f);
}

engine::Routine EnemyAI::SkipRoutine() {
    if (!ItemManager::Instance()->HasSkip(_assignedUnit))
        co_return;
    if (Hard()) {
        // Every candy left costs more than a skip is worth keeping.
        if (Sight::WorthSkipping(Sight::SeeTable(_assignedUnit).sight))
            co_await UseItemOfKind(ItemData::Skip());
        co_return;
    }
    const PillList current = PillManager::Instance()->CurrentPills();
    const bool knowsNoSafePill = _assignedUnit->KnownSafePills().empty();
    const bool lowWithNothingToGain = _assignedUnit->CurrentTolerance() <= 2 &&
                                      HighestSafePillTolerance() < 0 &&
                                      NonKillerPillOptions(current).empty();
    const bool lastIsKiller = !KillerPillsBeenTaken(current) && current.size() <= 1;
    // The chance is drawn only when a reason to skip holds. A skip passes the turn, which ends
    // the pass: no vaccine and no pill this turn.
    if ((knowsNoSafePill || lowWithNothingToGain || lastIsKiller) &&
        engine::Random::Range(0, 10) <= 7)
        co_await UseItemOfKind(ItemData::Skip());
}

engine::Routine EnemyAI::VaccineRoutine() {
    if (Hard()) {
        if (ItemManager::Instance()->HasVaccine(_assignedUnit) &&
            Sight::WorthVaccine(Sight::SeeTable(_assignedUnit).sight))
            co_await UseItemOfKind(ItemData::Vaccine());
        co_return;
    }
    // Protection is worth it only when every pill it could take lowers tolerance.
    if (ItemManager::Instance()->HasVaccine(_assignedUnit) && !_assignedUnit->HasVaccine() &&
        _assignedUnit->CurrentTolerance() <= 3 && HighestSafePillTolerance() < 0 &&
        HighestPillTolerance() < 0)
        co_await UseItemOfKind(ItemData::Vaccine());
}

engine::Routine EnemyAI::CopyItemRoutine(std::shared_ptr<ItemData> copyItem) {
    using Framework::ListExtensions::ChooseRandom;
    co_await UseItemOfKind(ItemData::CopyCat());
    co_await engine::Wait(1.0f);
    const engine::Ref<Unit> player = UnitManager::Instance()->OtherUnit(_assignedUnit);
    const engine::Ref<Item> model = ChooseRandom(ItemsOfKind(player->ChosenItems(), copyItem));
    // The copy needs the copy-cat in hand.
    if (model && _assignedUnit->CurrentlyUsingItem())
        co_await _assignedUnit->CopyItem(model, _assignedUnit);
    co_await engine::Wait(1.0f);
}

engine::Routine EnemyAI::UseItemOfKind(std::shared_ptr<ItemData> kind) {
    using Framework::ListExtensions::ChooseRandom;
    const engine::Ref<Item> item = ChooseRandom(ItemsOfKind(_assignedUnit->ChosenItems(), kind));
    if (!item)
        co_return;
    _assignedUnit->RemoveItem(item);
    co_await ItemManager::Instance()->UseItem(item);
}

void EnemyAI::EnemyChooseItem() {
    StartRoutine(EnemyChooseItemRoutine());
}

engine::Routine EnemyAI::EnemyChooseItemRoutine() {
    using Framework::ListExtensions::ChooseRandom;
    // Hard takes the offered item worth most to it, the others one at random.
    const auto pick = [this]() -> engine::Ref<Item> {
        if (!Hard())
            return ChooseRandom(_assignedUnit->ItemOptions());
        return ChooseRandom(Sight::OffersWorthMost(_assignedUnit));
    };
    co_await engine::Wait(1.5f);
    // A pick finds nothing once the offer has closed, or when nothing was offered.
    if (const engine::Ref<Item> first = pick())
        first->ChooseItem();
    co_await engine::Wait(1.0f);
    if (const engine::Ref<Item> second = pick())
        second->ChooseItem();
}

engine::Ref<Pill> EnemyAI::ChooseAtRandom() const {
    using Framework::ListExtensions::ChooseRandom;
    const PillList current = PillManager::Instance()->CurrentPills();
    const PillList notKnownKillers = Without(current, _assignedUnit->KnownKillerPills());
    return ChooseRandom(notKnownKillers.empty() ? current : notKnownKillers);
}

engine::Ref<Pill> EnemyAI::ChooseByOdds() const {
    const Sight::SceneSight seen = Sight::SeeTable(_assignedUnit);
    return PickAmong(seen, Sight::BestCandies(seen.sight));
}

engine::Ref<Pill> EnemyAI::ChooseByRules() const {
    using Framework::ListExtensions::ChooseRandom;
    Unit& unit = *_assignedUnit;
    const PillList current = PillManager::Instance()->CurrentPills();

    // Knowledge beats need: a known safe pill is taken whatever its influence.
    if (!unit.KnownSafePills().empty())
        return ChooseRandom(unit.KnownSafePills());

    if (NeedAndCanTakeTolerance(current)) {
        PillList givers;
        for (const auto& pill : current) {
            if (pill->AssignedPillData()->toleranceInfluence >= 1)
                givers.push_back(pill);
        }
        givers = Without(givers, unit.KnownKillerPills());
        if (!givers.empty())
            return ChooseRandom(givers);
    }

    if (KillerPillsBeenTaken(current))
        return ChooseRandom(NonKillerPillOptions(current));

    const PillList notKnownKillers = Without(current, unit.KnownKillerPills());
    return ChooseRandom(notKnownKillers.empty() ? current : notKnownKillers);
}
