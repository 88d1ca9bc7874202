/*
 * Keeps the world's lists of registered colliders and rigid bodies and notes what has changed
 * about them. Most calls only raise regroup or motionChanged and leave the rebuilding to the
 * world. Unregistering also removes the affected bodies at once, because the component may be gone
 * by the next step. Steps and syncs are handed straight to the world.
 */
#include "engine/physics/PhysicsService.h"

#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

PhysicsService* CurrentPhysics() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindService<PhysicsService>() : nullptr;
}

// ---- registration -------------------------------------------------------------------------

PhysicsService::PhysicsService(const engine::World* scene) : world_(std::make_unique<World>()) {
    world_->scene = scene;
}

PhysicsService::~PhysicsService() {
    // Components that outlive the service must not call back into it.
    for (Collider* collider : world_->colliders)
        collider->service_ = nullptr;
    // With service_ null, a rigid body's setters and its OnDisable skip their calls into the
    // service.
    for (Rigidbody* rigidbody : world_->rigidbodies)
        rigidbody->service_ = nullptr;
}

void PhysicsService::Register(Collider& collider) {
    world_->colliders.push_back(&collider);
    world_->regroup = true;
}

void PhysicsService::Unregister(Collider& collider) {
    std::erase(world_->colliders, &collider);
    world_->RemoveBodiesWith(collider);
    world_->regroup = true;
}

void PhysicsService::ShapeChanged() {
    world_->regroup = true;
}

void PhysicsService::MotionChanged() {
    world_->motionChanged = true;
}

void PhysicsService::Register(Rigidbody& rigidbody) {
    world_->regroup = true;
    world_->rigidbodies.push_back(&rigidbody);
    // try_emplace keeps the first entry: with bodies A and then B on one object, A stays mapped
    // and B waits in the list.
    world_->rigidbodyOn.try_emplace(&rigidbody.gameObject(), &rigidbody);
}

void PhysicsService::Unregister(Rigidbody& rigidbody) {
    world_->regroup = true;
    // Erased before the search below, so the departing body cannot be picked as its own successor.
    std::erase(world_->rigidbodies, &rigidbody);
    const GameObject* object = &rigidbody.gameObject();
    const auto it = world_->rigidbodyOn.find(object);
    // If B leaves while A is mapped, the entry stays as it is.
    if (it != world_->rigidbodyOn.end() && it->second == &rigidbody) {
        world_->rigidbodyOn.erase(it);
        // Another body on the same object takes over.
        for (Rigidbody* other : world_->rigidbodies) {
            if (&other->gameObject() == object) {
                world_->rigidbodyOn.emplace(object, other);
                break;
            }
        }
    }
    if (PhysicsBody* body = world_->FindBody(&rigidbody))
        world_->Remove(*body);
}

void PhysicsService::FixedStep(float fixedDeltaTime) {
    world_->Step(fixedDeltaTime);
}

void PhysicsService::Sync() {
    world_->Sync();
}

glm::vec3 PhysicsService::gravity() const {
    return world_->gravity;
}

void PhysicsService::SetGravity(glm::vec3 gravity) {
    world_->gravity = gravity;
    world_->motionChanged = true;
    world_->dynamics.setGravity(ToBullet(gravity));
}

}  // namespace engine
