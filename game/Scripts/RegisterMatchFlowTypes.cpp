/*
 * Adds eight component classes for the match flow to the runtime's component registry, each under
 * a string equal to its class name. All of them go through one reference to that registry. The
 * strings are separate literals, so renaming a class does not rename its registration.
 */
#include "engine/Runtime.h"
#include "game/GameTypes.h"
#include "game/Scripts/Bump.h"
#include "game/Scripts/HealthIcon.h"
#include "game/Scripts/PostProcessingManager.h"
#include "game/Scripts/Reviver.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/ToleranceIcon.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"

namespace game {

void RegisterMatchFlowTypes(engine::Runtime& runtime) {
    auto& components = runtime.components();
    components.Register<RoundManager>("RoundManager");
    components.Register<Unit>("Unit");
    components.Register<UnitManager>("UnitManager");
    components.Register<Bump>("Bump");
    components.Register<HealthIcon>("HealthIcon");
    components.Register<ToleranceIcon>("ToleranceIcon");
    components.Register<Reviver>("Reviver");
    components.Register<PostProcessingManager>("PostProcessingManager");
}

}  // namespace game
