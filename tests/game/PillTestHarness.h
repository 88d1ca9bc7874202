#pragma once
// What the pill tests share: a runtime over the pill fixture scenes (a whole match table seen
// from above by the main camera), the managers and units, a pointer driven through the input
// service, and pills placed by hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "game/GameTypes.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillContainer.h"
#include "game/Scripts/PillData.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/UIPopUp.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"
#include "tests/QuietRuntimeOptions.h"

namespace pilltest {

inline constexpr double kFrame = 1.0 / 60.0;
// A timing holds when it is met within one frame.
inline constexpr double kWithinFrame = kFrame + engine::kTimeTolerance;

inline engine::RuntimeOptions Options() {
    return testsupport::QuietOptions(SUGARDUEL_TEST_FIXTURES "/game/pills/content", 11);
}

class PillTest : public ::testing::Test {
  protected:
    PillTest() : runtime(Options()) { game::RegisterGameTypes(runtime); }

    // Loads a scene and runs its first frame, in which everything starts (and the round
    // manager lays out round 0).
    void Boot(std::string_view scene) {
        ASSERT_TRUE(runtime.Boot(scene)) << ErrorText();
        runtime.Step();
    }

    engine::Ref<PillManager> Pills() { return PillManager::Instance(); }
    engine::Ref<RoundManager> Rounds() { return RoundManager::Instance(); }
    engine::Ref<Unit> Player() { return UnitManager::Instance()->PlayerUnit(); }
    engine::Ref<Unit> Enemy() { return UnitManager::Instance()->EnemyUnit(); }
    RoundStates State() { return Rounds()->CurrentState(); }

    // A pill of a template lying on the table, registered as spilled.
    engine::Ref<Pill> PlacePill(glm::vec3 position, std::string templateName = "SourPill") {
        const engine::Ref<Pill> pill = engine::Instantiate(
            engine::TemplateRef<Pill>{std::move(templateName)}, position, glm::quat(1, 0, 0, 0));
        Pills()->AddPill(pill);
        return pill;
    }

    // The pointer, as the player moves it: each call takes effect in the next frame.
    engine::InputService& Pointer() { return *runtime.FindService<engine::InputService>(); }
    void PointAt(glm::vec3 world) {
        const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        Pointer().MovePointer(glm::vec2(screen.x, screen.y));
        runtime.Step();
    }
    // A bare corner of the table, far from every pill and box.
    void PointAway() { PointAt(glm::vec3(0.9f, 0.0f, -0.9f)); }
    void Tap() {
        Pointer().PressPointer();
        Pointer().ReleasePointer();
        runtime.Step();
    }

    // Steps until the condition holds; the scaled time at that frame, or -1 after the limit.
    double TimeWhen(const std::function<bool()>& condition, double limitSeconds = 20.0) {
        const double end = Now() + limitSeconds;
        while (!condition()) {
            if (Now() > end)
                return -1.0;
            runtime.Step();
        }
        return Now();
    }
    double Now() const { return runtime.time().time; }

    bool Eating(const engine::Ref<Unit>& unit) {
        return unit->GetComponent<engine::Animator>()->GetBool("Eat");
    }
    std::size_t Errors() { return runtime.log().CountContaining(engine::LogLevel::Error, ""); }
    std::string ErrorText() {
        std::string all;
        for (const auto& line : runtime.log().Lines()) {
            if (line.level == engine::LogLevel::Error)
                all += line.text + "\n";
        }
        return all;
    }

    engine::Runtime runtime;
};

}  // namespace pilltest
