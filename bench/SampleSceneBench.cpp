// One frame of the engine's sample scene: 40 dynamic bodies falling onto a table, two virtual
// cameras, a button; every service of a real frame takes part.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"

namespace {

engine::RuntimeOptions SampleOptions() {
    engine::RuntimeOptions options;
    options.contentDir = SUGARDUEL_CONTENT_DIR;
    options.seed = 1;
    options.echoLog = false;
    return options;
}

// The first two seconds, while the bodies fall and collide: the scene is loaded again after.
void BM_SampleSceneFrameWhileFalling(benchmark::State& state) {
    engine::Runtime runtime(SampleOptions());
    runtime.Boot("ServicesSample");
    int frame = 0;
    for (auto _ : state) {
        runtime.Step();
        if (++frame == 120) {
            state.PauseTiming();
            runtime.RequestSceneLoad("ServicesSample");
            runtime.Step();
            frame = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SampleSceneFrameWhileFalling)->Unit(benchmark::kMicrosecond);

// Once everything rests on the table.
void BM_SampleSceneFrameAtRest(benchmark::State& state) {
    engine::Runtime runtime(SampleOptions());
    runtime.Boot("ServicesSample");
    runtime.RunFor(6.0);
    for (auto _ : state)
        runtime.Step();
}
BENCHMARK(BM_SampleSceneFrameAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace
