#include "game/Scripts/EnemyAI.h"

#include <algorithm>
#include <memory>

#include "game/Framework/ListExtensions.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillData.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/Unit.h"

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

std::int32_t HighestTolerance(const PillList& pills) {
    std::int32_t highest = -10;
    for (const auto& pill : pills)
        highest = std::max(highest, pill->AssignedPillData()->toleranceInfluence);
    return highest;
}

}  // namespace

void EnemyAI::Start() {
    _assignedUnit = GetComponent<Unit>();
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

    // An item may have passed the turn or emptied the table.
    if (RoundManager::Instance()->CurrentState() == RoundStates::EnemysTurn) {
        if (const engine::Ref<Pill> pill = ChooseByRules())
            pill->ChoosePill();
    }
    // The chosen pill's sequence has set the flag already; it sets it again at its later steps.
    RoundManager::Instance()->SetAnimationPlaying(false);
}

// The enemy's item use comes later; holding no items, the pass ends at once without waiting.
engine::Routine EnemyAI::UseItemsRoutine() {
    co_return;
}

void EnemyAI::EnemyChooseItem() {
    StartRoutine(EnemyChooseItemRoutine());
}

engine::Routine EnemyAI::EnemyChooseItemRoutine() {
    using Framework::ListExtensions::ChooseRandom;
    co_await engine::Wait(1.5f);
    // A pick finds nothing once the offer has closed, or when nothing was offered.
    if (const engine::Ref<Item> first = ChooseRandom(_assignedUnit->ItemOptions()))
        first->ChooseItem();
    co_await engine::Wait(1.0f);
    if (const engine::Ref<Item> second = ChooseRandom(_assignedUnit->ItemOptions()))
        second->ChooseItem();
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
