/*
 * Loads the unit references and finds a unit's opponent by walking the shared list.
 */
#include "game/Scripts/UnitManager.h"

#include "engine/Content.h"
#include "game/Scripts/Unit.h"

void UnitManager::Read(engine::Fields& fields) {
    fields.Get("_playerUnit", _playerUnit);
    fields.Get("_enemyUnit", _enemyUnit);
    fields.Get("_allUnits", _allUnits);
}

// Compares identities, so the first listed unit other than the given one is returned.
engine::Ref<Unit> UnitManager::OtherUnit(const engine::Ref<Unit>& lookingUnit) const {
    for (const auto& unit : _allUnits) {
        if (unit.Identity() != lookingUnit.Identity())
            return unit;
    }
    return {};
}
