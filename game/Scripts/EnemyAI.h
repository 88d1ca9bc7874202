#pragma once
// The computer opponent: its questions about the table, its turn, its item use and its item
// choice.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "game/Framework/SingletonBehaviour.h"
#include "game/Rules/MatchOptions.h"

class ItemData;
class Pill;
class Unit;

class EnemyAI : public Framework::SingletonBehaviour<EnemyAI> {
  public:
    void Start() override;

    // Pill assessment.
    bool NeedAndCanTakeTolerance(const std::vector<engine::Ref<Pill>>& currentPillOptions) const;
    bool KillerPillsBeenTaken(const std::vector<engine::Ref<Pill>>& currentPillOptions) const;
    std::vector<engine::Ref<Pill>> NonKillerPillOptions(
        const std::vector<engine::Ref<Pill>>& currentPillOptions) const;
    std::int32_t HighestSafePillTolerance() const;
    std::int32_t HighestPillTolerance() const;

    // The turn.
    void EnemyDecisions();
    engine::Routine EnemyDecisionsRoutine();
    // The item pass before the pill choice: copy-cat, drug test, hammer, skip, vaccine, at most
    // one of each.
    engine::Routine UseItemsRoutine();
    // Uses a copy-cat on one of the player's items of that kind.
    engine::Routine CopyItemRoutine(std::shared_ptr<ItemData> copyItem);

    // The item choice: two of its offered items at random, 1.5 s and 2.5 s into the offer.
    void EnemyChooseItem();
    engine::Routine EnemyChooseItemRoutine();

    engine::Ref<Unit> AssignedUnit() const { return _assignedUnit; }
    // The level it plays at, the stored one when the match started. Normal plays by the rules
    // above; easy by them too, but every other turn it takes a candy at random (one it does
    // not know to kill); hard weighs each candy's odds and its items from what it can know.
    MatchOptions::Difficulty Difficulty() const { return _difficulty; }

  private:
    engine::Ref<Pill> ChooseByRules() const;
    engine::Ref<Pill> ChooseAtRandom() const;
    engine::Ref<Pill> ChooseByOdds() const;
    bool Hard() const { return _difficulty == MatchOptions::Difficulty::Hard; }
    // The item pass, one kind each: uses the item when the enemy holds one and its rule says so.
    engine::Routine CopyCatRoutine();
    engine::Routine DrugTestRoutine();
    engine::Routine HammerRoutine();
    engine::Routine SkipRoutine();
    engine::Routine VaccineRoutine();
    // Takes one held item of the kind at random out of the enemy's items and uses it.
    engine::Routine UseItemOfKind(std::shared_ptr<ItemData> kind);

    engine::Ref<Unit> _assignedUnit;
    MatchOptions::Difficulty _difficulty = MatchOptions::Difficulty::Normal;
    // The drug test's candidates, kept across its waits; empty outside that step.
    std::vector<engine::Ref<Pill>> tolerancePillOptions;
};
