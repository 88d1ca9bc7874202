#pragma once
// The testing keys (K and L take health points, Backspace restarts the scene, Delete erases the
// settings store) act only in a run that allows them, never in the game players get.
namespace engine {
class Runtime;
}

namespace game {

// Allows the testing keys for the rest of this run.
void AllowDebugKeys(engine::Runtime& runtime);
// Whether the current run allows them.
bool DebugKeysAllowed();

}  // namespace game
