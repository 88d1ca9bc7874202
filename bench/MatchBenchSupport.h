#pragma once
// What the match benches share: the authored match's runtime, pointing at a world point the way
// the player's pointer does, and the way into the player's first turn.
#include <glm/vec3.hpp>

#include "engine/Engine.h"

namespace bench {

engine::RuntimeOptions MatchOptions();

void PointAt(engine::Runtime& runtime, glm::vec3 world);

// Into the authored match up to the player's turn, the boxes opened as the player does and the
// candies left to come to rest; false if the turn was not reached.
bool ReachPlayersTurn(engine::Runtime& runtime);

}  // namespace bench
