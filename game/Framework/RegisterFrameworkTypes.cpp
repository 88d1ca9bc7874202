/*
 * Registers the text widgets' marker component under the name authored data uses.
 */
#include "engine/Runtime.h"
#include "game/Framework/FrameText.h"
#include "game/GameTypes.h"

namespace game {

void RegisterFrameworkTypes(engine::Runtime& runtime) {
    runtime.components().Register<Framework::FrameText>("FrameText");
}

}  // namespace game
