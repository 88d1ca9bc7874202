#pragma once
// Tells the engine the game's component and data-asset classes by their authored names.
namespace engine {
class Runtime;
}

namespace game {

void RegisterGameTypes(engine::Runtime& runtime);

// One per group of classes, each in its group's Register file.
void RegisterMatchFlowTypes(engine::Runtime& runtime);  // rounds, units, body feedback
void RegisterPillTypes(engine::Runtime& runtime);       // pill kinds, boxes, pills, pop-up sources
void RegisterItemTypes(engine::Runtime& runtime);      // item kinds, items, slots, the item manager
void RegisterOpponentTypes(engine::Runtime& runtime);  // the computer opponent
void RegisterPresentationTypes(engine::Runtime& runtime);  // cameras, box looks, the drones
void RegisterUiTypes(engine::Runtime& runtime);       // the HUD menu, its pages, virtual cameras
void RegisterChannelTypes(engine::Runtime& runtime);  // the host bridge
void RegisterShellTypes(engine::Runtime& runtime);    // scene flow and test keys
void RegisterChannelMenuTypes(engine::Runtime& runtime);  // languages, menu, notice, prompt
void RegisterSoundTypes(engine::Runtime& runtime);        // sound banks
void RegisterFrameworkTypes(engine::Runtime& runtime);    // the frame-rate label
// What is seen and heard of each action, and its listeners to the match's announcements.
void RegisterFeedbackTypes(engine::Runtime& runtime);

// The scene every start of the game passes through first.
inline constexpr const char* kFirstScene = "health";

}  // namespace game
