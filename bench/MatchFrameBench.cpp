// One frame of the authored match in the player's turn: the candies of round 0 at rest, the
// pointer resting on one of them, so the pop-up's ray and every manager of the match take part.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "game/GameTypes.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillContainer.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/RoundManager.h"

namespace {

engine::RuntimeOptions MatchOptions() {
    engine::RuntimeOptions options;
    options.contentDir = SUGARDUEL_CONTENT_DIR;
    options.seed = 3;
    options.echoLog = false;
    return options;
}

void PointAt(engine::Runtime& runtime, glm::vec3 world) {
    const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
    runtime.FindService<engine::InputService>()->MovePointer(glm::vec2(screen.x, screen.y));
}

void BM_MatchFrameInThePlayersTurn(benchmark::State& state) {
    engine::Runtime runtime(MatchOptions());
    game::RegisterGameTypes(runtime);
    runtime.Boot(game::kFirstScene);
    runtime.Step();
    runtime.RequestSceneLoad("MainScene");
    runtime.RunFrames(2);
    // Open the boxes as the player does, then let the candies come to rest.
    while (!PillManager::Instance()->CurrentPillContainers().empty()) {
        PointAt(runtime,
                PillManager::Instance()->CurrentPillContainers().front()->transform().position());
        runtime.Step();
        auto& input = *runtime.FindService<engine::InputService>();
        input.PressPointer();
        input.ReleasePointer();
        runtime.Step();
    }
    runtime.RunFor(4.0);
    if (RoundManager::Instance()->CurrentState() != RoundStates::PlayersTurn) {
        state.SkipWithError("the match did not reach the player's turn");
        return;
    }
    PointAt(runtime, PillManager::Instance()->CurrentPills().front()->transform().position());
    for (auto _ : state)
        runtime.Step();
}
BENCHMARK(BM_MatchFrameInThePlayersTurn)->Unit(benchmark::kMicrosecond);

}  // namespace
