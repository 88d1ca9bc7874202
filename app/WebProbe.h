#pragma once
// What the page's browser test reads of the running game (the web build only): where the
// boxes, the candies and the labelled controls are on the screen, whether the view is still
// moving, what the pointer is over, the scene, the round and the language. It only looks; the
// test acts through the browser's pointer like a person.
namespace engine {
class Runtime;
}

namespace app {

// The runtime the page's probe reads; none before the game starts.
void ProbeRuntime(engine::Runtime* runtime);

}  // namespace app
