#pragma once
// What the animation tests share: a runtime over the animation fixture content with the
// animation service installed, components that answer animation events, and log look-ups.
#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/animation/InstallAnimation.h"
#include "tests/QuietRuntimeOptions.h"

namespace animationtest {

// Notes every event hook it hears, with the scaled time it heard it at.
class EventLog : public engine::Component {
  public:
    struct Call {
        std::string hook;
        double time;
    };
    std::vector<Call> calls;

    std::size_t Count(std::string_view hook) const {
        std::size_t n = 0;
        for (const auto& call : calls)
            n += call.hook == hook ? 1 : 0;
        return n;
    }
    void RegisterHooks(engine::HookTable& hooks) override {
        for (const char* hook : {"Begin", "Ping", "Tap"}) {
            hooks.Add(hook, [this, hook] { calls.push_back({hook, engine::Time::time()}); });
        }
    }
};

// Answers "Ping" with a fault.
class Thrower : public engine::Component {
  public:
    void RegisterHooks(engine::HookTable& hooks) override {
        hooks.Add("Ping", [] { throw std::runtime_error("the lid is stuck"); });
    }
};

class AnimationFixture : public ::testing::Test {
  protected:
    static engine::RuntimeOptions Options() {
        return testsupport::QuietOptions(SUGARDUEL_TEST_FIXTURES "/animation/content", 1);
    }

    AnimationFixture() {
        engine::InstallAnimation(runtime);
        runtime.components().Register<EventLog>("EventLog");
        runtime.components().Register<Thrower>("Thrower");
    }
    void SetUp() override { ASSERT_TRUE(runtime.Boot("Stage")); }

    engine::GameObject& Root(std::string_view name) { return *runtime.world().FindRoot(name); }

    // A new active object in the scene, or under a parent.
    engine::GameObject& Spawn(std::string name, engine::GameObject* parent = nullptr) {
        std::vector<std::unique_ptr<engine::GameObject>> batch;
        batch.push_back(std::make_unique<engine::GameObject>(std::move(name)));
        engine::GameObject& object = *batch.back();
        if (parent)
            object.transform().SetParent(&parent->transform(), false);
        runtime.world().Commit(std::move(batch), runtime.world().activeSceneHandle());
        return object;
    }
    engine::Animator& AddAnimator(engine::GameObject& object, std::string_view controller) {
        auto& animator = object.AddComponent<engine::Animator>();
        animator.SetController(runtime.resources().Load<engine::AnimatorController>(controller));
        return animator;
    }

    // Log lines of a level that hold every fragment.
    std::size_t LinesWith(engine::LogLevel level,
                          std::initializer_list<std::string_view> fragments) {
        std::size_t n = 0;
        for (const auto& line : runtime.log().Lines()) {
            if (line.level != level)
                continue;
            bool all = true;
            for (auto fragment : fragments)
                all = all && line.text.find(fragment) != std::string::npos;
            n += all ? 1 : 0;
        }
        return n;
    }

    float frame() const { return runtime.options().frameDelta; }

    engine::Runtime runtime{Options()};
};

}  // namespace animationtest
