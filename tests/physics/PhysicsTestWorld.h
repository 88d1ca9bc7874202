#pragma once
// A runtime with physics, booted into an empty or table scene, and objects made in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/InstallPhysics.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/QuietRuntimeOptions.h"

namespace physicstest {

inline engine::RuntimeOptions PhysicsOptions() {
    return testsupport::QuietOptions(SUGARDUEL_TEST_FIXTURES "/physics/content", 7);
}

class PhysicsTest : public ::testing::Test {
  protected:
    explicit PhysicsTest(const char* scene = "Empty") {
        engine::InstallPhysics(runtime);
        booted_ = runtime.Boot(scene);
    }
    void SetUp() override { ASSERT_TRUE(booted_) << "fixture scene did not load"; }

  public:
    // Makers, public so that tables of cases can call them.

    engine::GameObject& Object(std::string name, glm::vec3 position,
                               engine::GameObject* parent = nullptr) {
        auto owned = std::make_unique<engine::GameObject>(std::move(name));
        engine::GameObject& object = *owned;
        if (parent)
            object.transform().SetParent(&parent->transform(), false);
        object.transform().SetLocalPosition(position);
        std::vector<std::unique_ptr<engine::GameObject>> batch;
        batch.push_back(std::move(owned));
        runtime.world().Commit(
            std::move(batch), parent ? parent->sceneHandle() : runtime.world().activeSceneHandle());
        return object;
    }
    engine::BoxCollider& Box(engine::GameObject& object, glm::vec3 size) {
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        return box;
    }
    engine::SphereCollider& Sphere(engine::GameObject& object, float radius) {
        auto& sphere = object.AddComponent<engine::SphereCollider>();
        sphere.SetRadius(radius);
        return sphere;
    }
    engine::CapsuleCollider& Capsule(engine::GameObject& object, float radius, float height,
                                     int axis) {
        auto& capsule = object.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(radius);
        capsule.SetHeight(height);
        capsule.SetDirection(axis);
        return capsule;
    }
    // A floating body: no gravity, no drag, so that a push shows as a clean velocity.
    engine::Rigidbody& FloatingBody(engine::GameObject& object, float mass = 1.0f) {
        auto& body = object.AddComponent<engine::Rigidbody>();
        body.SetMass(mass);
        body.SetUseGravity(false);
        body.SetAngularDrag(0.0f);
        return body;
    }

    // One frame holding exactly one physics step.
    void OneStep() { runtime.Step(runtime.time().fixedDeltaTime); }

    std::string Errors() {
        std::string all;
        for (const auto& line : runtime.log().Lines()) {
            if (line.level == engine::LogLevel::Error)
                all += line.text + "\n";
        }
        return all;
    }

    engine::Runtime runtime{PhysicsOptions()};

  private:
    bool booted_ = false;
};

// A ray from far away straight at a point, along a direction.
inline engine::Ray RayAt(glm::vec3 target, glm::vec3 direction, float back = 20.0f) {
    const glm::vec3 d = glm::normalize(direction);
    return engine::Ray{target - d * back, d};
}

}  // namespace physicstest
