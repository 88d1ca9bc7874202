/*
 * Shares the match's units through a singleton. The two named references and the list are
 * separate: AssignUnit extends the list alone, and OtherUnit searches the list alone.
 */
#pragma once
// The two units of the match, and which one is the player's.
#include <vector>

#include "engine/Engine.h"
#include "game/Framework/SingletonBehaviour.h"

class Unit;

class UnitManager : public Framework::SingletonBehaviour<UnitManager> {
  public:
    void Read(engine::Fields& fields) override;

    engine::Ref<Unit> PlayerUnit() const { return _playerUnit; }
    engine::Ref<Unit> EnemyUnit() const { return _enemyUnit; }
    std::vector<engine::Ref<Unit>>& AllUnits() { return _allUnits; }

    engine::Ref<Unit> OtherUnit(const engine::Ref<Unit>& lookingUnit) const;
    // Appends without checking for duplicates.
    void AssignUnit(const engine::Ref<Unit>& unit) { _allUnits.push_back(unit); }

  private:
    engine::Ref<Unit> _playerUnit;
    engine::Ref<Unit> _enemyUnit;
    std::vector<engine::Ref<Unit>> _allUnits;
};
