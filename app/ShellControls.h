#pragma once
// What the player bot presses outside a match: the title's start control and the end
// screen's back control, found by the components their authored bindings call.
#include <optional>

#include <glm/vec2.hpp>

#include "engine/World.h"

namespace app {

// The screen centre of the start or back control on show now, or none.
std::optional<glm::vec2> ShellControlToPress(const engine::World& world);

}  // namespace app
