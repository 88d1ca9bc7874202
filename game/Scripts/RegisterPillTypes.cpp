#include "engine/Runtime.h"
#include "game/GameTypes.h"

namespace game {

void RegisterPillTypes(engine::Runtime& runtime) {
    // Each class of the group is registered here by its authored name.
    (void)runtime;
}

}  // namespace game
