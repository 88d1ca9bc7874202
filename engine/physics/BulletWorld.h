#pragma once
// Internal to the physics service: the Bullet world and the collision objects made from the
// registered colliders and rigid bodies.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsService.h"

namespace engine {

class Transform;
class World;

inline btVector3 ToBullet(glm::vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBullet(glm::quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

// One collision object: a rigid body with all its colliders, or one static collider, or one
// trigger. Its shape is colliders[0]'s alone, or a compound whose child i is colliders[i].
struct PhysicsBody {
    Rigidbody* rigidbody = nullptr;    // none for a static collider or a trigger
    const Transform* frame = nullptr;  // the rigid body's object, or the collider's
    std::vector<Collider*> colliders;
    std::vector<ShapeKey> shapes;
    // Each collider's pose revision when its shape was last described: a shape changes only
    // with the pose or scale of its object or one above it.
    std::vector<std::uint32_t> colliderPoses;
    bool trigger = false;
    bool seen = false;  // still wanted, during a sync

    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btCompoundShape> compound;  // none for a single shape
    btCollisionShape* shape = nullptr;          // what the body is made of
    std::unique_ptr<btRigidBody> object;

    // The object's pose as the body last saw or wrote it; a different pose was set by code.
    glm::vec3 syncedPosition{0.0f};
    glm::quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The frame's pose revision when it was last compared with that: the same revision, the
    // same pose, so an object that did not move is not looked at.
    std::uint32_t framePose = 0;
    // The damping of the last step, and the drags and step it was worked out for.
    float linearDamping = 0.0f, angularDamping = 0.0f;
    float dampedDrag = -1.0f, dampedAngularDrag = -1.0f, dampedStep = -1.0f;
    // What was last applied to the Bullet body, to notice changes.
    bool kinematic = false;
    float mass = 0.0f;
    glm::vec3 gravity{0.0f};
};

struct PhysicsService::World {
    World();
    ~World();

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    // Registered while enabled on an active object, in the order they came.
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> rigidbodies;
    std::unordered_map<const GameObject*, Rigidbody*> rigidbodyOn;

    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    // A body by its rigid body, a static collider or trigger by its collider.
    std::unordered_map<const Object*, PhysicsBody*> bodyFor;

    // Which collider goes with which body is worked out again only after the scene's hierarchy
    // changed (objects, parents, names) or a collider or body came, went or changed its shape.
    const engine::World* scene = nullptr;
    std::optional<std::uint64_t> sceneRevision;
    bool regroup = true;
    // Nothing to catch up with while no object was placed by code and no body changed its
    // motion settings since the last sync.
    std::optional<std::uint64_t> syncedPoses;
    bool motionChanged = true;
    // Changes whenever a query could find something else: bodies built, removed, placed or
    // stepped.
    std::uint64_t revision = 0;
    // The last ray, asked again within the same revision (the pointer's, twice a frame).
    struct LastRay {
        btVector3 from, to;
        int layerMask = 0;
        std::uint64_t revision = 0, sceneRevision = 0;
        std::optional<RaycastHit> hit;
    };
    std::optional<LastRay> lastRay;

    static PhysicsBody* BodyOf(const btCollisionObject* object) {
        return static_cast<PhysicsBody*>(object->getUserPointer());
    }
    // The collider behind a hit on a body's child shape, or nullptr.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);

    void Sync();
    void Regroup();
    // Describes a body's shapes again when a collider's pose changed; rebuilds it when they
    // changed.
    void Reshape(PhysicsBody& body);
    bool AnyColliderMoved() const;
    void Step(float dt);

    Rigidbody* OwnerOf(const Collider& collider) const;
    PhysicsBody* FindBody(const Rigidbody* rigidbody) const;
    PhysicsBody* FindStatic(const Collider* collider) const;
    void Build(Rigidbody* rigidbody, const Transform& frame, std::vector<Collider*> colliders,
               std::vector<ShapeKey> shapes, bool trigger);
    void Remove(PhysicsBody& body);
    void RemoveBodiesWith(const Collider& collider);
    void AddToWorld(PhysicsBody& body);
    void ApplyMotion(PhysicsBody& body);
    void FollowTransform(PhysicsBody& body);
    void Place(PhysicsBody& body, glm::vec3 position, glm::quat rotation);
    void WakeAround(const btCollisionObject& object);
};

}  // namespace engine
