#pragma once
// Tells the engine the game's component and data-asset classes by their authored names.
namespace engine {
class Runtime;
}

namespace game {

void RegisterGameTypes(engine::Runtime& runtime);

// The scene every start of the game passes through first.
inline constexpr const char* kFirstScene = "health";

}  // namespace game
