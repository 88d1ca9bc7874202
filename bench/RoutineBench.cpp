// Thousands of routines waiting and resuming every frame.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"

namespace {

// Has no behaviour of its own; it is only the component that the routines are started on.
class Ticker final : public engine::Component {};

engine::RuntimeOptions QuietOptions() {
    engine::RuntimeOptions options;
    options.echoLog = false;
    return options;
}

engine::Routine WaitLoop(int* resumes) {
    for (;;) {
        co_await engine::Wait(0.05f);
        ++*resumes;
    }
}

engine::Routine Child(int* resumes) {
    co_await engine::NextFrame();
    ++*resumes;
}

// Every pass creates a new Child, waits for it and resumes when it finishes, so this covers nested
// routines. The counting is done in Child, once a pass.
engine::Routine NestedLoop(int* resumes) {
    for (;;)
        co_await Child(resumes);
}

void BM_RoutinesWaitingAndResuming(benchmark::State& state) {
    engine::Runtime runtime(QuietOptions());
    auto object = std::make_unique<engine::GameObject>("Holder");
    Ticker& ticker = object->AddComponent<Ticker>();
    std::vector<std::unique_ptr<engine::GameObject>> batch;
    batch.push_back(std::move(object));
    // Moving the pointer into the batch does not move the object itself, so the ticker reference
    // taken earlier still points at the component.
    runtime.world().Commit(std::move(batch), runtime.world().NewSceneHandle());

    int resumes = 0;
    const int count = static_cast<int>(state.range(0));
    // Even indices wait on time and odd ones on the next frame: 1000 routines are 500 of each.
    for (int i = 0; i < count; ++i) {
        (void)ticker.StartRoutine(i % 2 == 0 ? WaitLoop(&resumes) : NestedLoop(&resumes));
    }
    for (auto _ : state)
        runtime.Step();
    state.counters["resumes/frame"] =
        benchmark::Counter(static_cast<double>(resumes) / static_cast<double>(state.iterations()));
    // Items are routines alive per frame, whether or not they resumed; the counter above gives the
    // resumes.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoutinesWaitingAndResuming)->Arg(1000)->Arg(10000);

engine::Routine Short() {
    co_await engine::NextFrame();
}

void BM_RoutineStartAndFinish(benchmark::State& state) {
    engine::Runtime runtime(QuietOptions());
    auto object = std::make_unique<engine::GameObject>("Holder");
    Ticker& ticker = object->AddComponent<Ticker>();
    std::vector<std::unique_ptr<engine::GameObject>> batch;
    batch.push_back(std::move(object));
    runtime.world().Commit(std::move(batch), runtime.world().NewSceneHandle());
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            (void)ticker.StartRoutine(Short());
        // Two frames leave room for the one-frame wait of this batch before the next thousand
        // start.
        runtime.Step();
        runtime.Step();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RoutineStartAndFinish);

}  // namespace
