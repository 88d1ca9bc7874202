/*
 * Registers the EnemyAI component with the runtime under its own class name.
 */
#include "engine/Runtime.h"
#include "game/GameTypes.h"
#include "game/Scripts/EnemyAI.h"

namespace game {

void RegisterOpponentTypes(engine::Runtime& runtime) {
    runtime.components().Register<EnemyAI>("EnemyAI");
}

}  // namespace game
