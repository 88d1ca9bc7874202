#pragma once
// The physics world (Bullet underneath). Colliders and rigid bodies register while they are
// enabled on active objects; before every step and every query the world catches up with the
// scene: new, removed and re-parented colliders, changed shapes, bodies made kinematic or
// dynamic again, and objects moved by code. One simulation step per fixed step.
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Runtime.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class Rigidbody;
class World;

class PhysicsService final : public Service {
  public:
    // With the scene, the service notices its changes and catches up only on what changed;
    // without, it looks at every collider before every step and query.
    explicit PhysicsService(const engine::World* scene = nullptr);
    ~PhysicsService() override;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    // A collider's shape or trigger flag changed.
    void ShapeChanged();
    // A rigid body's mass, gravity or kinematic flag changed.
    void MotionChanged();

    void FixedStep(float fixedDeltaTime) override;

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, int layerMask);
    std::vector<Ref<Collider>> OverlapSphere(glm::vec3 center, float radius, int layerMask);

    glm::vec3 gravity() const;
    void SetGravity(glm::vec3 gravity);

    // Brings the world up to date with the scene; steps and queries do this themselves.
    void Sync();

    struct World;  // Bullet's side, seen only inside engine/physics

  private:
    std::unique_ptr<World> world_;
};

}  // namespace engine

namespace engine {
// The current runtime's physics, or nullptr when there is none.
PhysicsService* CurrentPhysics();
}  // namespace engine
