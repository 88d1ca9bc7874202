#pragma once
// What the engine tests share: a runtime over the fixture content, a component that writes its
// hooks to the log, objects made in code, and log assertions.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "tests/QuietRuntimeOptions.h"

namespace enginetest {

inline engine::RuntimeOptions FixtureOptions() {
    return testsupport::QuietOptions(SUGARDUEL_TEST_FIXTURES "/content", 1);
}

// The file of a fixture scene or template, as the loader names it in its log lines.
inline std::string ScenePath(std::string_view name) {
    return std::string(SUGARDUEL_TEST_FIXTURES "/content/scenes/") + std::string(name) + ".json";
}
inline std::string TemplatePath(std::string_view name) {
    return std::string(SUGARDUEL_TEST_FIXTURES "/content/templates/") + std::string(name) + ".json";
}

// Writes every hook call to the log as "probe OBJECT HOOK FRAME", so a test can read what ran,
// in which order and in which frame, without any state outside the runtime.
class Probe : public engine::Component {
  public:
    void Awake() override { Trace("Awake"); }
    void OnEnable() override { Trace("OnEnable"); }
    void Start() override { Trace("Start"); }
    void FixedUpdate() override { Trace("FixedUpdate"); }
    void Update() override { Trace("Update"); }
    void LateUpdate() override { Trace("LateUpdate"); }
    void OnDisable() override { Trace("OnDisable"); }
    void OnDestroy() override { Trace("OnDestroy"); }

  private:
    void Trace(const char* hook) const {
        engine::Log::Info("probe " + gameObject().name() + " " + hook + " " +
                          std::to_string(engine::Time::frameCount()));
    }
};

// A component that only hosts routines.
class Host : public engine::Component {};

struct HookCall {
    std::string hook;
    std::int64_t frame;
    bool operator==(const HookCall&) const = default;
};

class EngineTest : public ::testing::Test {
  protected:
    EngineTest() { RegisterComponent<Probe>("Probe"); }

    template <class T>
    void RegisterComponent(std::string className) {
        runtime.components().Register<T>(std::move(className));
    }

    // Loads the fixture scene with nothing in it, for tests that make their objects in code.
    void BootEmpty() { ASSERT_TRUE(runtime.Boot("Empty")); }

    // A new object in the active scene (or under a parent), taken in the way instantiated
    // copies are: it wakes at once when active.
    engine::GameObject& Spawn(std::string name, bool active = true,
                              engine::GameObject* parent = nullptr) {
        auto owned = std::make_unique<engine::GameObject>(std::move(name));
        engine::GameObject& object = *owned;
        object.SetActive(active);
        if (parent)
            object.transform().SetParent(&parent->transform(), false);
        std::vector<std::unique_ptr<engine::GameObject>> batch;
        batch.push_back(std::move(owned));
        runtime.world().Commit(
            std::move(batch), parent ? parent->sceneHandle() : runtime.world().activeSceneHandle());
        return object;
    }
    template <class T>
    T& SpawnWith(std::string name) {
        return Spawn(std::move(name)).AddComponent<T>();
    }

    // The hook calls a Probe on the named object wrote, in order.
    std::vector<HookCall> Hooks(std::string_view objectName, bool withUpdates = false) {
        std::vector<HookCall> calls;
        const std::string prefix = "probe " + std::string(objectName) + " ";
        for (const auto& line : runtime.log().Lines()) {
            if (line.level != engine::LogLevel::Info || line.text.rfind(prefix, 0) != 0)
                continue;
            std::istringstream rest(line.text.substr(prefix.size()));
            HookCall call;
            rest >> call.hook >> call.frame;
            const bool frameHook =
                call.hook == "Update" || call.hook == "LateUpdate" || call.hook == "FixedUpdate";
            if (withUpdates || !frameHook)
                calls.push_back(call);
        }
        return calls;
    }
    std::vector<std::string> HookNames(std::string_view objectName, bool withUpdates = false) {
        std::vector<std::string> names;
        for (const auto& call : Hooks(objectName, withUpdates))
            names.push_back(call.hook);
        return names;
    }
    std::size_t HookCount(std::string_view objectName, std::string_view hook) {
        std::size_t n = 0;
        for (const auto& call : Hooks(objectName, true))
            n += call.hook == hook ? 1 : 0;
        return n;
    }

    std::vector<std::string> Errors() {
        std::vector<std::string> errors;
        for (const auto& line : runtime.log().Lines()) {
            if (line.level == engine::LogLevel::Error)
                errors.push_back(line.text);
        }
        return errors;
    }
    std::size_t ErrorsContaining(std::string_view fragment) {
        return runtime.log().CountContaining(engine::LogLevel::Error, fragment);
    }
    std::string ErrorText() {
        std::string all;
        for (const auto& e : Errors())
            all += e + "\n";
        return all;
    }

    engine::Runtime runtime{FixtureOptions()};
};

}  // namespace enginetest
