/*
 * Holds what code asks of a body until the physics side collects it. Velocities and forces are
 * only stored here, with wakeRequested_ raised, while changes of mass, gravity or kinematic flag
 * are also reported to the service. OnEnable finds the service and registers; OnDisable
 * unregisters and clears all motion. While service_ is null the setters still store their values.
 */
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

#include "engine/Content.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/PhysicsService.h"

namespace engine {

void Rigidbody::SetMass(float mass) {
    mass_ = mass;
    if (service_)
        service_->MotionChanged();
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (service_)
        service_->MotionChanged();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Setting the same value again must not wipe the velocity and the waiting forces below.
    if (kinematic == isKinematic_)
        return;
    isKinematic_ = kinematic;
    if (service_)
        service_->MotionChanged();
    // Either way the body starts from rest; a body let go falls from where it was held.
    velocity_ = angularVelocity_ = glm::vec3(0.0f);
    pendingImpulse_ = pendingVelocityChange_ = pendingForce_ = pendingAcceleration_ =
        glm::vec3(0.0f);
    wakeRequested_ = true;
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
    if (isKinematic_)
        return;
    velocity_ = velocity;
    wakeRequested_ = true;
}

void Rigidbody::SetAngularVelocity(glm::vec3 velocity) {
    if (isKinematic_)
        return;
    angularVelocity_ = velocity;
    wakeRequested_ = true;
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (isKinematic_)
        return;
    // Each mode has its own sum, since mass and step length enter differently. Impulses of 2 and 3
    // upwards before one step leave 5 waiting.
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            pendingImpulse_ += force;
            break;
        case ForceMode::VelocityChange:
            pendingVelocityChange_ += force;
            break;
    }
    wakeRequested_ = true;
}

void Rigidbody::AddExplosionForce(float explosionForce, glm::vec3 explosionPosition,
                                  float explosionRadius, float upwardsModifier) {
    if (isKinematic_)
        return;
    const glm::vec3 centre = transform().position();
    const float distance = glm::length(centre - explosionPosition);
    // A radius of zero or less turns off the cut-off and also keeps the division below from
    // running.
    const bool everywhere = explosionRadius <= 0.0f;
    if (!everywhere && distance > explosionRadius)
        return;
    // Lowering the centre tilts the push upwards.
    const glm::vec3 away = centre - (explosionPosition - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float length = glm::length(away);
    // A body right at the lowered centre has no direction away from it and is pushed straight up.
    const glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
    // Uses the distance to the real centre, so upwardsModifier changes the direction but not the
    // strength. At distance 4 of radius 10, a force of 500 becomes 300.
    const float falloff = everywhere ? 1.0f : 1.0f - distance / explosionRadius;
    AddForce(direction * (explosionForce * falloff), ForceMode::Force);
}

void Rigidbody::WakeUp() {
    wakeRequested_ = true;
}

void Rigidbody::Read(Fields& fields) {
    fields.Get("mass", mass_);
    fields.Get("drag", drag_);
    fields.Get("angularDrag", angularDrag_);
    fields.Get("useGravity", useGravity_);
    fields.Get("isKinematic", isKinematic_);
}

void Rigidbody::OnEnable() {
    service_ = CurrentPhysics();
    if (!service_) {
        Log::Warning(Describe() + ": physics is not installed");
        return;
    }
    service_->Register(*this);
}

void Rigidbody::OnDisable() {
    if (service_)
        service_->Unregister(*this);
    // Later setter calls on the disabled body then no longer reach the service.
    service_ = nullptr;
    velocity_ = angularVelocity_ = glm::vec3(0.0f);
    pendingImpulse_ = pendingVelocityChange_ = pendingForce_ = pendingAcceleration_ =
        glm::vec3(0.0f);
    sleeping_ = false;
}

}  // namespace engine
