// Loading a content scene: parse, build, resolve references, wake every object.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace {

// Covers the field kinds a load has to fill: numbers, a vector, a reference to an object and one
// to a component.
class Marker final : public engine::Component {
  public:
    int count = 0;
    float speed = 0.0f;
    glm::vec3 offset{0.0f};
    engine::Ref<engine::GameObject> target;
    engine::Ref<Marker> peer;
    void Read(engine::Fields& f) override {
        f.Get("count", count);
        f.Get("speed", speed);
        f.Get("offset", offset);
        f.Get("target", target);
        f.Get("peer", peer);
    }
};

// A scene of `roots` objects, each with four children, every object carrying a Marker that
// refers to another object.
std::filesystem::path WriteScene(int roots) {
    // Both benchmark sizes use this one directory, so each run overwrites Bench.json before
    // booting from it.
    const auto dir = std::filesystem::temp_directory_path() / "sugarduel-bench-content";
    std::filesystem::create_directories(dir / "scenes");
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < roots; ++i) {
        const std::string name = "Root" + std::to_string(i);
        // The remainder closes the ring: with 20 roots, Root19 refers to Root0, so every name
        // written exists in the scene.
        const std::string other = "Root" + std::to_string((i + 1) % roots);
        nlohmann::json children = nlohmann::json::array();
        for (int c = 0; c < 4; ++c) {
            // The peer is a bare object name here but an object and component pair on the roots,
            // so both spellings are loaded.
            children.push_back(
                {{"name", "Child" + std::to_string(c)},
                 {"position", {c, 0, 0}},
                 {"components", {{{"class", "Marker"}, {"count", c}, {"peer", other}}}}});
        }
        objects.push_back({{"name", name},
                           {"position", {i, 0, 0}},
                           {"rotation", {0, 90, 0}},
                           {"components",
                            {{{"class", "Marker"},
                              {"count", i},
                              {"speed", 1.5},
                              {"offset", {1, 2, 3}},
                              {"target", other + "/Child2"},
                              {"peer", {{"object", other}, {"component", "Marker"}}}}}},
                           {"children", children}});
    }
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything reads it.
    std::ofstream(dir / "scenes" / "Bench.json") << nlohmann::json{{"objects", objects}}.dump();
    return dir;
}

void BM_SceneLoad(benchmark::State& state) {
    const auto dir = WriteScene(static_cast<int>(state.range(0)));
    engine::RuntimeOptions options;
    options.contentDir = dir;
    options.echoLog = false;
    engine::Runtime runtime(options);
    // Registered before Boot, since the scene names its components by this string.
    runtime.components().Register<Marker>("Marker");
    runtime.Boot("Bench");
    for (auto _ : state) {
        // The first load was done by Boot outside the timing; each timed pass is a request plus
        // the frame that follows it.
        runtime.RequestSceneLoad("Bench");
        runtime.Step();
    }
    // Five objects a root, itself and four children: 200 roots make 1000 objects.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 5);
    state.SetLabel(std::to_string(state.range(0) * 5) + " objects");
}
BENCHMARK(BM_SceneLoad)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
