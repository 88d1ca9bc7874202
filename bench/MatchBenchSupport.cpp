/*
 * Supplies quiet, fixed-seed runtime options and drives a match by pointer input alone, stepping
 * frames between moves and clicks until the boxes are gone and the round state can be checked.
 */
#include "MatchBenchSupport.h"

#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "game/GameTypes.h"
#include "game/Scripts/PillContainer.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/RoundManager.h"

namespace bench {

engine::RuntimeOptions MatchOptions() {
    engine::RuntimeOptions options;
    options.contentDir = SUGARDUEL_CONTENT_DIR;
    options.seed = 3;
    options.echoLog = false;
    return options;
}

void PointAt(engine::Runtime& runtime, glm::vec3 world) {
    // Needs a loaded scene with a main camera, as the result is used unchecked.
    const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
    runtime.FindService<engine::InputService>()->MovePointer(glm::vec2(screen.x, screen.y));
}

bool ReachPlayersTurn(engine::Runtime& runtime) {
    game::RegisterGameTypes(runtime);
    runtime.Boot(game::kFirstScene);
    runtime.Step();
    runtime.RequestSceneLoad("MainScene");
    runtime.RunFrames(2);
    // Each pass clicks the front box, so the loop relies on an opened box leaving this list.
    while (!PillManager::Instance()->CurrentPillContainers().empty()) {
        PointAt(runtime,
                PillManager::Instance()->CurrentPillContainers().front()->transform().position());
        // One frame passes with the pointer over the box before the press.
        runtime.Step();
        auto& input = *runtime.FindService<engine::InputService>();
        input.PressPointer();
        input.ReleasePointer();
        runtime.Step();
    }
    runtime.RunFor(4.0);
    return RoundManager::Instance()->CurrentState() == RoundStates::PlayersTurn;
}

}  // namespace bench
