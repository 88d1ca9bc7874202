/*
 * Registers the components around the match with a runtime: title and end scenes, story, quitting,
 * restarting, debug controls and constant rotation. All of them go to the component registry,
 * under literal names that stay the same if a class is renamed.
 */
#include "engine/Runtime.h"
#include "game/GameTypes.h"
#include "game/Scripts/ConstantRotation.h"
#include "game/Scripts/DebugControls.h"
#include "game/Scripts/EndScene.h"
#include "game/Scripts/EscToQuit.h"
#include "game/Scripts/Restart.h"
#include "game/Scripts/StoryController.h"
#include "game/Scripts/TitleScene.h"

namespace game {

void RegisterShellTypes(engine::Runtime& runtime) {
    runtime.components().Register<TitleScene>("TitleScene");
    runtime.components().Register<EndScene>("EndScene");
    runtime.components().Register<EscToQuit>("EscToQuit");
    runtime.components().Register<Restart>("Restart");
    runtime.components().Register<DebugControls>("DebugControls");
    runtime.components().Register<StoryController>("StoryController");
    runtime.components().Register<ConstantRotation>("ConstantRotation");
}

}  // namespace game
