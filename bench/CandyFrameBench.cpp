// What a candy on the table costs a frame: one frame of the authored match in the player's turn
// with the candies of round 0 and `extra` more laid out on the table, all at rest, the pointer
// resting on one of them, and the first three seconds after they land, while they settle. From
// 0 to 200 more; Google Benchmark fits how the cost grows with the candies on the table (the
// "candies" counter, the complexity line), and the cost per candy is the difference between two
// sizes divided by the difference in candies.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "MatchBenchSupport.h"
#include "engine/Engine.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/RoundManager.h"

namespace {

using bench::MatchOptions;
using bench::PointAt;
using bench::ReachPlayersTurn;

constexpr std::array<const char*, 6> kCandies{"Pill_Mint",          "Pill_Strawberry",
                                              "Pill_Lemon",         "Pill_Marshmallow",
                                              "Pill_DarkChocolate", "Pill_PoppingCandy"};

// A grid over the table top, a little above it, ten candies a row and ten rows a layer; each
// hundred more a layer higher, so they come down on the ones below instead of inside them.
glm::vec3 PlaceOnTable(int index) {
    const int column = index % 10, row = index / 10 % 10, layer = index / 100;
    return {-0.76f + 0.17f * static_cast<float>(column), 0.9f + 0.08f * static_cast<float>(layer),
            -0.55f + 0.12f * static_cast<float>(row)};
}

std::vector<engine::Ref<Pill>> LayOut(engine::Runtime& runtime, std::int64_t count) {
    std::vector<engine::Ref<Pill>> laid;
    for (int i = 0; i < count; ++i) {
        const auto candy =
            runtime.Instantiate(kCandies[static_cast<std::size_t>(i) % kCandies.size()],
                                PlaceOnTable(i), glm::quat(1, 0, 0, 0));
        if (candy) {
            laid.push_back(candy->GetComponent<Pill>());
            PillManager::Instance()->AddPill(laid.back());
        }
    }
    return laid;
}

void Count(benchmark::State& state) {
    const auto candies = PillManager::Instance()->CurrentPills().size();
    state.counters["candies"] = static_cast<double>(candies);
    state.SetComplexityN(static_cast<std::int64_t>(candies));
}

// Everything at rest: the frames of a turn the player thinks about.
void BM_PlayersTurnFrameWithCandies(benchmark::State& state) {
    engine::Runtime runtime(MatchOptions());
    if (!ReachPlayersTurn(runtime)) {
        state.SkipWithError("the match did not reach the player's turn");
        return;
    }
    LayOut(runtime, state.range(0));
    runtime.RunFor(6.0);
    PointAt(runtime, PillManager::Instance()->CurrentPills().front()->transform().position());
    runtime.RunFor(6.0);  // the pointed candy held, the ones it pushed come to rest
    if (RoundManager::Instance()->CurrentState() != RoundStates::PlayersTurn) {
        state.SkipWithError("the match did not stay in the player's turn");
        return;
    }
    for (auto _ : state)
        runtime.Step();
    Count(state);
}
BENCHMARK(BM_PlayersTurnFrameWithCandies)
    ->DenseRange(0, 200, 50)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

// The first three seconds after the candies land on the table: they fall, knock into each
// other and come to rest. Laid out again every 180 frames (not timed).
void BM_PlayersTurnFrameWhileCandiesSettle(benchmark::State& state) {
    engine::Runtime runtime(MatchOptions());
    if (!ReachPlayersTurn(runtime)) {
        state.SkipWithError("the match did not reach the player's turn");
        return;
    }
    auto laid = LayOut(runtime, state.range(0));
    Count(state);
    int frame = 0;
    for (auto _ : state) {
        runtime.Step();
        if (++frame == 180) {
            state.PauseTiming();
            Count(state);
            auto& pills = PillManager::Instance()->CurrentPills();
            for (const auto& pill : laid) {
                std::erase(pills, pill);
                engine::Destroy(pill->gameObject());
            }
            runtime.Step();
            laid = LayOut(runtime, state.range(0));
            frame = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PlayersTurnFrameWhileCandiesSettle)
    ->DenseRange(0, 200, 50)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

}  // namespace
