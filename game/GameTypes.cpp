#include "game/GameTypes.h"

#include "engine/Runtime.h"

namespace game {

void RegisterGameTypes(engine::Runtime& runtime) {
    // Each component and data-asset class of the game is added here as it is written.
    (void)runtime;
}

}  // namespace game
