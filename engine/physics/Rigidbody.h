#pragma once
// A body under physics. A dynamic body drives its object's pose: after every physics step the
// object's world position and rotation are written from the body. A kinematic body follows its
// object instead: wherever code puts the object, the body is there at the next step or query,
// and forces and gravity leave it alone. The body is the sum of the colliders on its object and
// on children that have no rigid body of their own; its centre of mass is the object's origin.
//
// Moving a dynamic body's object from code teleports the body there (keeping its velocity): the
// object's pose is compared with the one last written from the body before each step and query.
#include <glm/vec3.hpp>

#include "engine/Component.h"

namespace engine {

class Fields;
class PhysicsService;

enum class ForceMode {
    Force,           // newtons, acting over one physics step
    Acceleration,    // metres per second squared over one step, whatever the mass
    Impulse,         // newton seconds, all of it
    VelocityChange,  // metres per second, all of it, whatever the mass
};

class Rigidbody final : public Component {
  public:
    float mass() const { return mass_; }
    void SetMass(float mass);
    // Linear and angular damping per second, as 1 / (1 + dt * drag) per step.
    float drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = drag; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag) { angularDrag_ = drag; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);

    // As of the last physics step, or as last set; zero while kinematic.
    glm::vec3 velocity() const { return velocity_; }
    void SetVelocity(glm::vec3 velocity);
    glm::vec3 angularVelocity() const { return angularVelocity_; }  // radians per second
    void SetAngularVelocity(glm::vec3 velocity);

    // Forces take effect at the next physics step; a kinematic body ignores them.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    // Pushes the body away from the explosion centre lowered by upwardsModifier, with a force
    // that falls from full at the centre to none at the radius (full everywhere for radius 0).
    // A body whose centre lies outside the radius is untouched.
    void AddExplosionForce(float explosionForce, glm::vec3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f);

    // At rest: the physics world stopped simulating it until something disturbs it.
    bool IsSleeping() const { return sleeping_; }
    void WakeUp();

    void Read(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsService;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;

    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    bool sleeping_ = false;
    bool wakeRequested_ = false;
    // Waiting for the next step.
    glm::vec3 pendingImpulse_{0.0f};         // newton seconds
    glm::vec3 pendingVelocityChange_{0.0f};  // metres per second
    glm::vec3 pendingForce_{0.0f};           // newtons, for one step
    glm::vec3 pendingAcceleration_{0.0f};    // for one step

    PhysicsService* service_ = nullptr;  // where this body is registered while enabled
};

}  // namespace engine
