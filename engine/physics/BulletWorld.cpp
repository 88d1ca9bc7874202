// The Bullet world behind the physics service: the bodies made from the registered colliders
// and rigid bodies, kept in step with the scene, and one simulation step at a time.
#include "engine/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Surface defaults: the usual game-engine friction, no bounce, and a little rolling and spinning
// friction so that spheres and capsules on a flat table come to rest instead of rolling forever.
constexpr float kFriction = 0.6f;
constexpr float kRollingFriction = 0.001f;
constexpr float kSpinningFriction = 0.001f;
// Below these speeds for a while a body falls asleep: 0.4 s, as the usual game engines have
// it (Bullet's own two seconds keep pills that lie still awake, and simulated, for long).
constexpr float kLinearSleepSpeed = 0.05f;
constexpr float kAngularSleepSpeed = 0.3f;
constexpr float kSleepAfterSeconds = 0.4f;
constexpr float kSmallestMass = 1e-4f;
// A body without colliders still falls; this stands in for its shape and touches nothing.
constexpr float kPointBodyRadius = 0.05f;
constexpr float kLinearSlop = 0.0005f;
// Bodies whose bounds come this near a removed or moved object are woken up.
constexpr float kWakeMargin = 0.01f;

// Bullet damps by (1 - d)^dt; drag here means a factor of 1 / (1 + dt * drag) per step.
float DampingFor(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f)
        return 0.0f;
    return std::clamp(1.0f - std::pow(1.0f + dt * drag, -1.0f / dt), 0.0f, 1.0f);
}

btTransform Pose(glm::vec3 position, glm::quat rotation) {
    return btTransform(ToBullet(glm::normalize(rotation)), ToBullet(position));
}

bool Centred(const ShapeKey& key) {
    return key.position == glm::vec3(0.0f) && key.rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

float SmallestExtent(const std::vector<ShapeKey>& shapes) {
    float smallest = std::numeric_limits<float>::max();
    for (const ShapeKey& key : shapes) {
        const float extent = key.kind == ShapeKey::Kind::Box
                                 ? std::min({key.dims.x, key.dims.y, key.dims.z})
                                 : key.dims.x;  // the radius of a sphere or capsule
        smallest = std::min(smallest, extent);
    }
    return smallest;
}

// A compound only estimates its inertia from its bounds; a single shape knows its own.
btVector3 InertiaOf(const PhysicsBody& body, float mass) {
    btVector3 inertia(0, 0, 0);
    body.shape->calculateLocalInertia(mass, inertia);
    return inertia;
}

}  // namespace

PhysicsService::World::World() {
    // Flat faces meet with several contact points at once, so a capsule landing on its side
    // does not pivot about the first point found.
    configuration.setConvexConvexMultipointIterations();
    configuration.setPlaneConvexMultipointIterations();
    gDeactivationTime = kSleepAfterSeconds;  // Bullet keeps it for every world of the process
    dynamics.setGravity(ToBullet(gravity));
    btContactSolverInfo& solver = dynamics.getSolverInfo();
    // Resting contacts keep a hair of overlap, so that shapes lying exactly on each other do not
    // lose touch for a step now and then; overlap is pushed out without adding speed.
    solver.m_linearSlop = kLinearSlop;
    solver.m_splitImpulsePenetrationThreshold = -2.0f * kLinearSlop;
    solver.m_erp2 = 0.8f;
}

PhysicsService::World::~World() {
    for (auto& body : bodies)
        dynamics.removeRigidBody(body->object.get());
    bodies.clear();
}

Collider* PhysicsService::World::ColliderOf(const btCollisionObject* object, int childIndex) {
    const PhysicsBody* body = object ? BodyOf(object) : nullptr;
    if (!body)
        return nullptr;
    const auto index = static_cast<std::size_t>(std::max(childIndex, 0));
    return index < body->colliders.size() ? body->colliders[index] : nullptr;
}

Rigidbody* PhysicsService::World::OwnerOf(const Collider& collider) const {
    if (collider.isTrigger())
        return nullptr;  // triggers stand on their own
    for (const GameObject* o = &collider.gameObject(); o; o = o->parentObject()) {
        const auto it = rigidbodyOn.find(o);
        if (it != rigidbodyOn.end())
            return it->second;
    }
    return nullptr;
}

PhysicsBody* PhysicsService::World::FindBody(const Rigidbody* rigidbody) const {
    const auto it = bodyFor.find(rigidbody);
    return it == bodyFor.end() ? nullptr : it->second;
}

PhysicsBody* PhysicsService::World::FindStatic(const Collider* collider) const {
    const auto it = bodyFor.find(collider);
    return it == bodyFor.end() || it->second->rigidbody ? nullptr : it->second;
}

namespace {
std::vector<std::uint32_t> PosesOf(const std::vector<Collider*>& colliders) {
    std::vector<std::uint32_t> poses;
    poses.reserve(colliders.size());
    for (const Collider* collider : colliders)
        poses.push_back(collider->transform().poseRevision());
    return poses;
}
}  // namespace

void PhysicsService::World::Sync() {
    // The grouping follows the parents of colliders and bodies, not what is switched on or off
    // (colliders and bodies register and leave as they are).
    const bool sceneChanged = !scene || sceneRevision != scene->hierarchyRevision();
    if (!sceneChanged && !regroup && !motionChanged && syncedPoses == scene->poseEpoch())
        return;
    if (regroup || sceneChanged) {
        Regroup();
        regroup = false;
        if (scene)
            sceneRevision = scene->hierarchyRevision();
    } else if (AnyColliderMoved()) {
        // The same grouping: only bodies whose colliders moved may have a new shape. In the
        // order a regrouping goes, so bodies are rebuilt in the same order either way.
        for (Rigidbody* rigidbody : rigidbodies) {
            if (PhysicsBody* body = FindBody(rigidbody))
                Reshape(*body);
        }
        for (Collider* collider : colliders) {
            if (PhysicsBody* body = FindStatic(collider))
                Reshape(*body);
        }
    }
    for (auto& body : bodies) {
        ApplyMotion(*body);
        FollowTransform(*body);
    }
    motionChanged = false;
    if (scene)
        syncedPoses = scene->poseEpoch();
}

bool PhysicsService::World::AnyColliderMoved() const {
    for (const auto& body : bodies) {
        for (std::size_t i = 0; i < body->colliders.size(); ++i) {
            if (body->colliders[i]->transform().poseRevision() != body->colliderPoses[i])
                return true;
        }
    }
    return false;
}

void PhysicsService::World::Reshape(PhysicsBody& body) {
    bool moved = false;
    for (std::size_t i = 0; i < body.colliders.size() && !moved; ++i)
        moved = body.colliders[i]->transform().poseRevision() != body.colliderPoses[i];
    if (!moved)
        return;
    std::vector<ShapeKey> shapes;
    shapes.reserve(body.colliders.size());
    for (const Collider* collider : body.colliders)
        shapes.push_back(DescribeShape(*collider, *body.frame));
    if (shapes == body.shapes) {
        body.colliderPoses = PosesOf(body.colliders);
        return;
    }
    Rigidbody* rigidbody = body.rigidbody;
    std::vector<Collider*> bodyColliders = body.colliders;
    const Transform& frame = *body.frame;
    const bool trigger = body.trigger;
    Remove(body);
    Build(rigidbody, frame, std::move(bodyColliders), std::move(shapes), trigger);
}

void PhysicsService::World::Regroup() {
    // Which colliders go with which rigid body now, in the order they registered.
    std::unordered_map<const Rigidbody*, std::vector<Collider*>> attached;
    std::vector<Collider*> loose;
    for (Collider* collider : colliders) {
        if (Rigidbody* owner = OwnerOf(*collider)) {
            attached[owner].push_back(collider);
        } else {
            loose.push_back(collider);
        }
    }
    for (auto& body : bodies)
        body->seen = false;

    for (Rigidbody* rigidbody : rigidbodies) {
        std::vector<Collider*>& group = attached[rigidbody];
        std::vector<ShapeKey> shapes;
        shapes.reserve(group.size());
        for (const Collider* collider : group)
            shapes.push_back(DescribeShape(*collider, rigidbody->transform()));
        if (PhysicsBody* body = FindBody(rigidbody)) {
            if (body->colliders == group && body->shapes == shapes) {
                body->seen = true;
                body->colliderPoses = PosesOf(group);
                continue;
            }
            Remove(*body);
        }
        Build(rigidbody, rigidbody->transform(), std::move(group), std::move(shapes), false);
    }
    for (Collider* collider : loose) {
        std::vector<ShapeKey> shapes{DescribeShape(*collider, collider->transform())};
        if (PhysicsBody* body = FindStatic(collider)) {
            if (body->shapes == shapes && body->trigger == collider->isTrigger()) {
                body->seen = true;
                body->colliderPoses = PosesOf(body->colliders);
                continue;
            }
            Remove(*body);
        }
        Build(nullptr, collider->transform(), {collider}, std::move(shapes), collider->isTrigger());
    }
    // Static bodies of colliders that now belong to a rigid body.
    for (std::size_t i = 0; i < bodies.size();) {
        if (!bodies[i]->seen) {
            Remove(*bodies[i]);
        } else {
            ++i;
        }
    }
}

void PhysicsService::World::Build(Rigidbody* rigidbody, const Transform& frame,
                                  std::vector<Collider*> bodyColliders,
                                  std::vector<ShapeKey> shapes, bool trigger) {
    auto owned = std::make_unique<PhysicsBody>();
    PhysicsBody& body = *owned;
    body.rigidbody = rigidbody;
    body.frame = &frame;
    body.colliders = std::move(bodyColliders);
    body.shapes = std::move(shapes);
    body.colliderPoses = PosesOf(body.colliders);
    body.trigger = trigger;
    body.seen = true;

    for (const ShapeKey& key : body.shapes)
        body.childShapes.push_back(MakeShape(key));
    if (body.shapes.empty())
        body.childShapes.push_back(std::make_unique<btSphereShape>(kPointBodyRadius));
    // A lone centred shape goes in as it is: compounds drop the contact of shapes that rest
    // exactly on each other, so they are kept for bodies that really are several shapes.
    if (body.shapes.size() <= 1 && (body.shapes.empty() || Centred(body.shapes[0]))) {
        body.shape = body.childShapes[0].get();
    } else {
        body.compound =
            std::make_unique<btCompoundShape>(false, static_cast<int>(body.shapes.size()));
        for (std::size_t i = 0; i < body.shapes.size(); ++i) {
            body.compound->addChildShape(Pose(body.shapes[i].position, body.shapes[i].rotation),
                                         body.childShapes[i].get());
        }
        body.shape = body.compound.get();
    }

    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body.shape);
    info.m_friction = kFriction;
    info.m_rollingFriction = kRollingFriction;
    info.m_spinningFriction = kSpinningFriction;
    info.m_restitution = 0.0f;
    info.m_linearSleepingThreshold = kLinearSleepSpeed;
    info.m_angularSleepingThreshold = kAngularSleepSpeed;
    body.object = std::make_unique<btRigidBody>(info);
    btRigidBody& object = *body.object;
    object.setUserPointer(&body);
    if (trigger)
        object.setCollisionFlags(object.getCollisionFlags() |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);

    body.syncedPosition = frame.position();
    body.syncedRotation = frame.rotation();
    body.framePose = frame.poseRevision();
    object.setWorldTransform(Pose(body.syncedPosition, body.syncedRotation));
    object.setInterpolationWorldTransform(object.getWorldTransform());

    if (rigidbody && !body.shapes.empty()) {
        // Small and fast bodies (a pill dropped from a hand) are swept so they cannot pass
        // through the table between two steps.
        const float size = SmallestExtent(body.shapes);
        object.setCcdMotionThreshold(size);
        object.setCcdSweptSphereRadius(size);
    }
    if (rigidbody) {
        // Gravity is set per body, so that bodies without it and sleeping bodies are right too.
        object.setFlags(object.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.kinematic = !rigidbody->isKinematic_;  // forces ApplyMotion to set everything up
        body.mass = -1.0f;
        body.gravity = glm::vec3(NAN);
    }
    bodyFor[rigidbody ? static_cast<const Object*>(rigidbody) : body.colliders.front()] = &body;
    bodies.push_back(std::move(owned));
    if (rigidbody) {
        ApplyMotion(body);
    } else {
        AddToWorld(body);
    }
    WakeAround(object);
}

void PhysicsService::World::AddToWorld(PhysicsBody& body) {
    ++revision;
    if (body.colliders.empty()) {
        dynamics.addRigidBody(body.object.get(), 0, 0);  // collides with nothing
    } else {
        dynamics.addRigidBody(body.object.get());
    }
}

void PhysicsService::World::Remove(PhysicsBody& body) {
    ++revision;
    WakeAround(*body.object);
    dynamics.removeRigidBody(body.object.get());
    const Object* key = body.rigidbody
                            ? static_cast<const Object*>(body.rigidbody)
                            : (body.colliders.empty() ? nullptr : body.colliders.front());
    const auto it = bodyFor.find(key);
    if (it != bodyFor.end() && it->second == &body)
        bodyFor.erase(it);
    std::erase_if(bodies, [&](const std::unique_ptr<PhysicsBody>& b) { return b.get() == &body; });
}

void PhysicsService::World::RemoveBodiesWith(const Collider& collider) {
    for (std::size_t i = 0; i < bodies.size();) {
        const auto& list = bodies[i]->colliders;
        if (std::find(list.begin(), list.end(), &collider) != list.end()) {
            Remove(*bodies[i]);
        } else {
            ++i;
        }
    }
}

void PhysicsService::World::ApplyMotion(PhysicsBody& body) {
    Rigidbody* rigidbody = body.rigidbody;
    if (!rigidbody)
        return;
    btRigidBody& object = *body.object;
    const bool kinematic = rigidbody->isKinematic_;
    const float mass = std::max(kSmallestMass, rigidbody->mass_);
    if (kinematic != body.kinematic || mass != body.mass) {
        // The broadphase files kinematic and dynamic bodies apart: take the body out and back in.
        if (object.isInWorld())
            dynamics.removeRigidBody(&object);
        if (kinematic) {
            object.setMassProps(0.0f, btVector3(0, 0, 0));
            // No mass files the body as static, and Bullet never puts a static body back to
            // sleep once it is woken: a kinematic body is looked after like a moving one.
            object.setCollisionFlags(
                (object.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                ~btCollisionObject::CF_STATIC_OBJECT);
            object.setLinearVelocity(btVector3(0, 0, 0));
            object.setAngularVelocity(btVector3(0, 0, 0));
            // A held body may doze like any other; awake, it would keep waking what it touches.
            object.forceActivationState(ACTIVE_TAG);
            object.activate(true);
            rigidbody->velocity_ = rigidbody->angularVelocity_ = glm::vec3(0.0f);
        } else {
            object.setCollisionFlags(object.getCollisionFlags() &
                                     ~btCollisionObject::CF_KINEMATIC_OBJECT);
            object.setMassProps(mass, InertiaOf(body, mass));
            object.updateInertiaTensor();
            object.setLinearVelocity(ToBullet(rigidbody->velocity_));
            object.setAngularVelocity(ToBullet(rigidbody->angularVelocity_));
            object.forceActivationState(ACTIVE_TAG);
            object.activate(true);
        }
        rigidbody->sleeping_ = false;
        body.kinematic = kinematic;
        body.mass = mass;
        AddToWorld(body);
        body.gravity = glm::vec3(NAN);  // the world just reset it
    }
    const glm::vec3 wanted = !kinematic && rigidbody->useGravity_ ? gravity : glm::vec3(0.0f);
    if (wanted != body.gravity) {
        object.setGravity(ToBullet(wanted));
        body.gravity = wanted;
        if (!kinematic)
            object.activate(true);
    }
}

void PhysicsService::World::FollowTransform(PhysicsBody& body) {
    const std::uint32_t pose = body.frame->poseRevision();
    if (pose == body.framePose)
        return;
    body.framePose = pose;
    const glm::vec3 position = body.frame->position();
    const glm::quat rotation = body.frame->rotation();
    if (position == body.syncedPosition && rotation == body.syncedRotation)
        return;
    Place(body, position, rotation);
}

void PhysicsService::World::Place(PhysicsBody& body, glm::vec3 position, glm::quat rotation) {
    ++revision;
    btRigidBody& object = *body.object;
    WakeAround(object);
    // A jump, not a motion: a kinematic body carried to a far point must not sweep its
    // neighbours away with the speed that would take.
    object.setWorldTransform(Pose(position, rotation));
    object.setInterpolationWorldTransform(object.getWorldTransform());
    if (body.rigidbody)
        object.activate(true);
    if (object.isInWorld())
        dynamics.updateSingleAabb(&object);
    WakeAround(object);
    body.syncedPosition = position;
    body.syncedRotation = rotation;
}

void PhysicsService::World::WakeAround(const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy)
        return;
    struct Wake final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* other) override {
            auto* neighbour = static_cast<btCollisionObject*>(other->m_clientObject);
            if (!neighbour->isStaticOrKinematicObject() && !neighbour->isActive())
                neighbour->activate(true);
            return true;
        }
    } wake;
    const btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
    broadphase.aabbTest(proxy->m_aabbMin - margin, proxy->m_aabbMax + margin, wake);
}

void PhysicsService::World::Step(float dt) {
    Sync();
    for (auto& owned : bodies) {
        PhysicsBody& body = *owned;
        Rigidbody* rigidbody = body.rigidbody;
        if (!rigidbody)
            continue;
        btRigidBody& object = *body.object;
        const bool pushed = rigidbody->pendingImpulse_ != glm::vec3(0.0f) ||
                            rigidbody->pendingVelocityChange_ != glm::vec3(0.0f) ||
                            rigidbody->pendingForce_ != glm::vec3(0.0f) ||
                            rigidbody->pendingAcceleration_ != glm::vec3(0.0f);
        if (!body.kinematic) {
            const glm::vec3 velocity =
                rigidbody->velocity_ +
                (rigidbody->pendingImpulse_ + rigidbody->pendingForce_ * dt) / body.mass +
                rigidbody->pendingVelocityChange_ + rigidbody->pendingAcceleration_ * dt;
            object.setLinearVelocity(ToBullet(velocity));
            object.setAngularVelocity(ToBullet(rigidbody->angularVelocity_));
            if (rigidbody->drag_ != body.dampedDrag ||
                rigidbody->angularDrag_ != body.dampedAngularDrag || dt != body.dampedStep) {
                body.linearDamping = DampingFor(rigidbody->drag_, dt);
                body.angularDamping = DampingFor(rigidbody->angularDrag_, dt);
                body.dampedDrag = rigidbody->drag_;
                body.dampedAngularDrag = rigidbody->angularDrag_;
                body.dampedStep = dt;
            }
            object.setDamping(body.linearDamping, body.angularDamping);
            if (pushed || rigidbody->wakeRequested_)
                object.activate(true);
        }
        rigidbody->pendingImpulse_ = rigidbody->pendingVelocityChange_ = glm::vec3(0.0f);
        rigidbody->pendingForce_ = rigidbody->pendingAcceleration_ = glm::vec3(0.0f);
        rigidbody->wakeRequested_ = false;
    }

    // A world asleep stays as it is: the step is left out (it would change nothing).
    const bool anyAwake = std::any_of(bodies.begin(), bodies.end(), [](const auto& b) {
        return b->rigidbody && b->object->isActive();
    });
    if (!anyAwake)
        return;
    dynamics.stepSimulation(dt, 0);  // exactly one step of dt
    ++revision;

    for (auto& owned : bodies) {
        PhysicsBody& body = *owned;
        Rigidbody* rigidbody = body.rigidbody;
        if (!rigidbody || body.kinematic)
            continue;
        const btRigidBody& object = *body.object;
        rigidbody->velocity_ = ToGlm(object.getLinearVelocity());
        rigidbody->angularVelocity_ = ToGlm(object.getAngularVelocity());
        rigidbody->sleeping_ = object.getActivationState() == ISLAND_SLEEPING;
        if (!object.isActive())
            continue;
        const btTransform& pose = object.getWorldTransform();
        Transform& transform = rigidbody->transform();
        transform.SetPosition(ToGlm(pose.getOrigin()));
        transform.SetRotation(ToGlm(pose.getRotation()));
        // What the object reports now, so that only a later move by code counts as a teleport.
        body.syncedPosition = transform.position();
        body.syncedRotation = transform.rotation();
        body.framePose = transform.poseRevision();
        // Its shapes stay as they were: a move does not reshape them.
        body.colliderPoses = PosesOf(body.colliders);
    }
}

}  // namespace engine
