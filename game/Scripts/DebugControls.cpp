/*
 * Watches two keys each frame and starts a one-point health loss on the matching unit. The routine
 * is started on the unit itself, not on this component.
 */
#include "game/Scripts/DebugControls.h"

#include "engine/input/Input.h"
#include "game/DebugKeys.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"

void DebugControls::Update() {
    if (!game::DebugKeysAllowed())
        return;
    if (engine::Input::GetKeyDown(engine::Key::K)) {
        const engine::Ref<Unit> enemy = UnitManager::Instance()->EnemyUnit();
        enemy->StartRoutine(enemy->UpdateHealth(-1));
    }
    if (engine::Input::GetKeyDown(engine::Key::L)) {
        const engine::Ref<Unit> player = UnitManager::Instance()->PlayerUnit();
        player->StartRoutine(player->UpdateHealth(-1));
    }
}
