// One frame of the authored match in the player's turn: the candies of round 0 at rest, the
// pointer resting on one of them, so the pop-up's ray and every manager of the match take part.
#include <benchmark/benchmark.h>

#include "MatchBenchSupport.h"
#include "engine/Engine.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillManager.h"

namespace {

void BM_MatchFrameInThePlayersTurn(benchmark::State& state) {
    engine::Runtime runtime(bench::MatchOptions());
    if (!bench::ReachPlayersTurn(runtime)) {
        state.SkipWithError("the match did not reach the player's turn");
        return;
    }
    bench::PointAt(runtime,
                   PillManager::Instance()->CurrentPills().front()->transform().position());
    for (auto _ : state)
        runtime.Step();
}
BENCHMARK(BM_MatchFrameInThePlayersTurn)->Unit(benchmark::kMicrosecond);

}  // namespace
