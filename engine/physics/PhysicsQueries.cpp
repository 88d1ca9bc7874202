// Ray and overlap queries against the physics world as it stands after a sync.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/World.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/RayShapes.h"

namespace engine {

namespace {

// Answers ray and sphere-overlap queries once Sync has brought the Bullet world up to date.
// Raycast does its own narrow test: it skips bodies whose broadphase bounds the ray misses, tests
// the remaining shapes in their local space, and shortens the ray with each hit. Its result, hit
// or miss, is kept in lastRay and reused while the ray, the mask and both revisions stay equal.
// OverlapSphere instead hands a temporary probe to Bullet's contact test and collects the
// colliders it touches. Both filter by layer, where bit n of the mask stands for layer n.
bool OnLayers(const Collider& collider, int layerMask) {
    const int layer = collider.gameObject().layer();
    return (static_cast<unsigned>(layerMask) >> static_cast<unsigned>(layer)) & 1u;
}

// Bodies with no collider of their own (a rigid body alone) are never found.
bool HasColliders(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const PhysicsBody* body = PhysicsService::World::BodyOf(object);
    return body && !body->colliders.empty();
}

// Where a ray meets one of a body's shapes, exactly: every collider is a box, a sphere or a
// capsule, posed by `pose`.
std::optional<RayShapeHit> RayHitsShape(const btCollisionShape& shape, const btTransform& pose,
                                        const btVector3& from, const btVector3& direction,
                                        float maxDistance) {
    // The ray is moved into the shape's space. The direction is only rotated (a rotation's
    // transpose is its inverse), so its length is kept and local distances equal world distances.
    const glm::vec3 origin = ToGlm(pose.invXform(from));
    const glm::vec3 along = ToGlm(pose.getBasis().transpose() * direction);
    std::optional<RayShapeHit> hit;
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            hit = RayHitsSphere(origin, along, maxDistance,
                                static_cast<const btSphereShape&>(shape).getRadius());
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            // The half height leaves out the caps: at unit scale, height 2 and radius 0.5 give a
            // cylinder of length 1, so 0.5 here.
            hit = RayHitsCapsule(origin, along, maxDistance, capsule.getUpAxis(),
                                 capsule.getHalfHeight(), capsule.getRadius());
            break;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            // Core and margin together make up the full half extent: 0.5 on each axis gives a
            // margin of min(0.04, 0.125) = 0.04 around a core of 0.46.
            hit = RayHitsRoundedBox(origin, along, maxDistance,
                                    ToGlm(box.getHalfExtentsWithoutMargin()), box.getMargin());
            break;
        }
        default:
            break;
    }
    // Only the normal has to be turned back into world space; the distance is already right.
    if (hit)
        hit->normal = glm::normalize(ToGlm(pose.getBasis() * ToBullet(hit->normal)));
    return hit;
}

class TouchingProbe final : public btCollisionWorld::ContactResultCallback {
  public:
    TouchingProbe(const btCollisionObject& probe, int layerMask)
        : probe_(probe), layerMask_(layerMask) {}
    // Replaces Bullet's default group and mask test, so collision filtering does not hide a body
    // from the query.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return HasColliders(proxy); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                             int indexA, const btCollisionObjectWrapper* b, int,
                             int indexB) override {
        // Bullet also reports near misses; only touching or overlapping counts.
        if (point.getDistance() > 0.0f)
            return 0;
        // The probe can be on either side of the pair, so it is recognised by address. The child
        // index must come from the same side as the other object, or the wrong collider of a
        // compound would be reported.
        const bool probeIsA = a->getCollisionObject() == &probe_;
        const btCollisionObject* other =
            probeIsA ? b->getCollisionObject() : a->getCollisionObject();
        Collider* collider = PhysicsService::World::ColliderOf(other, probeIsA ? indexB : indexA);
        if (collider && OnLayers(*collider, layerMask_))
            found_.insert(collider);
        return 0;
    }

    bool Found(const Collider* collider) const { return found_.count(collider) > 0; }

  private:
    const btCollisionObject& probe_;
    int layerMask_;
    // A set, because one collider can report several contact points.
    std::unordered_set<const Collider*> found_;
};

}  // namespace

std::optional<RaycastHit> PhysicsService::Raycast(const Ray& ray, float maxDistance,
                                                  int layerMask) {
    world_->Sync();
    const float length = glm::length(ray.direction);
    // The negated comparisons also reject NaN. An infinite maxDistance passes and is cut to a
    // finite span below.
    if (!(length > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(length))
        return std::nullopt;
    const glm::vec3 direction = ray.direction / length;

    // Bullet wants an end point; going past the far side of everything in the world is enough,
    // and a short ray keeps the hit distance precise.
    btVector3 low, high;
    world_->broadphase.getBroadphaseAabb(low, high);
    float reach = 0.0f;
    // Each bit of the corner number picks low or high on one axis: 5 is high x, low y, high z. No
    // point of the box is farther from the origin than its farthest corner.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 point((corner & 1) ? high.x() : low.x(), (corner & 2) ? high.y() : low.y(),
                              (corner & 4) ? high.z() : low.z());
        reach = std::max(reach, glm::length(point - ray.origin));
    }
    // With a reach of 20, an infinite maxDistance gives a span of 21, while a maxDistance of 5
    // stays 5.
    const float span = std::min(maxDistance, reach + 1.0f);

    const btVector3 from = ToBullet(ray.origin);
    const btVector3 to = ToBullet(ray.origin + direction * span);
    // Layers are part of the scene's make-up.
    const std::uint64_t sceneRevision = world_->scene ? world_->scene->structureRevision() : 0;
    // maxDistance is not compared itself; it counts through the end point. Without a scene there
    // is no structure revision to check, so the stored ray is not reused.
    auto& last = world_->lastRay;
    if (world_->scene && last && last->from == from && last->to == to &&
        last->layerMask == layerMask && last->revision == world_->revision &&
        last->sceneRevision == sceneRevision)
        return last->hit;

    // The nearest hit of every body whose bounds the ray passes through, in the bodies' order.
    const btVector3 along = ToBullet(direction);
    Collider* nearest = nullptr;
    RayShapeHit best{span, glm::vec3(0.0f)};
    // Replaces the best hit without comparing distances, so it relies on the shape tests returning
    // nothing beyond the limit they are given. That limit starts at the span and shrinks with each
    // hit.
    const auto consider = [&](Collider* collider, const btCollisionShape& shape,
                              const btTransform& pose) {
        if (!collider || !OnLayers(*collider, layerMask))
            return;
        if (const auto hit = RayHitsShape(shape, pose, from, along, best.distance)) {
            best = *hit;
            nearest = collider;
        }
    };
    for (const auto& owned : world_->bodies) {
        const PhysicsBody& body = *owned;
        // The handle is null while an object is not in the collision world, and then there are no
        // bounds to test.
        const btBroadphaseProxy* proxy = body.object->getBroadphaseHandle();
        if (body.colliders.empty() || !proxy ||
            !RayEntersBounds(ray.origin, direction, best.distance, ToGlm(proxy->m_aabbMin),
                             ToGlm(proxy->m_aabbMax)))
            continue;
        const btTransform& pose = body.object->getWorldTransform();
        if (!body.compound) {
            consider(body.colliders.front(), *body.shape, pose);
            continue;
        }
        // Child i belongs to colliders[i], so both must keep the same order. A child's transform
        // is relative to the body, hence body pose first, then child.
        for (int i = 0; i < body.compound->getNumChildShapes(); ++i) {
            consider(i < static_cast<int>(body.colliders.size())
                         ? body.colliders[static_cast<std::size_t>(i)]
                         : nullptr,
                     *body.compound->getChildShape(i), pose * body.compound->getChildTransform(i));
        }
    }
    std::optional<RaycastHit> found;
    if (nearest) {
        RaycastHit& hit = found.emplace();
        hit.collider = Ref<Collider>(nearest);
        hit.distance = best.distance;
        // Uses the normalised direction, so distance is in world units whatever the length of
        // ray.direction.
        hit.point = ray.origin + direction * hit.distance;
        hit.normal = best.normal;
    }
    last = World::LastRay{from, to, layerMask, world_->revision, sceneRevision, found};
    return found;
}

std::vector<Ref<Collider>> PhysicsService::OverlapSphere(glm::vec3 center, float radius,
                                                         int layerMask) {
    world_->Sync();
    std::vector<Ref<Collider>> found;
    // Rejects negative and NaN radii; zero is allowed and becomes a tiny sphere.
    if (!(radius >= 0.0f))
        return found;

    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world and does not own its shape, so the sphere is declared
    // first to outlive it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    TouchingProbe touching(probe, layerMask);
    world_->dynamics.contactTest(&probe, touching);

    // In the order the colliders came into the world, whatever order Bullet found them in.
    for (Collider* collider : world_->colliders) {
        if (touching.Found(collider))
            found.emplace_back(collider);
    }
    return found;
}

}  // namespace engine
