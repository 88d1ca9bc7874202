#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/Transform.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

// Degenerate shapes break the solver; keep every extent a little above zero.
constexpr float kSmallestExtent = 1e-4f;
// Bullet's default box margin, reduced for small boxes so it never eats the box.
constexpr float kBoxMargin = 0.04f;

float Extent(float value) {
    return std::max(kSmallestExtent, std::abs(value));
}

}  // namespace

ShapeKey DescribeShape(const Collider& collider, const Transform& frame) {
    ShapeKey key;
    // Walk the local poses from the collider up to the frame, so the result does not depend on
    // where the body is in the world (and does not drift as it moves).
    glm::vec3 point = collider.center();
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    for (const Transform* t = &collider.transform(); t && t != &frame; t = t->parent()) {
        point = t->localPosition() + t->localRotation() * (t->localScale() * point);
        rotation = t->localRotation() * rotation;
    }
    key.position = frame.lossyScale() * point;
    key.rotation = glm::normalize(rotation);

    const glm::vec3 scale = glm::abs(collider.transform().lossyScale());
    if (const auto* box = ComponentAs<const BoxCollider>(collider)) {
        key.kind = ShapeKey::Kind::Box;
        const glm::vec3 half = 0.5f * box->size() * scale;
        key.dims = glm::vec3(Extent(half.x), Extent(half.y), Extent(half.z));
    } else if (const auto* sphere = ComponentAs<const SphereCollider>(collider)) {
        key.kind = ShapeKey::Kind::Sphere;
        key.dims.x = Extent(sphere->radius() * std::max({scale.x, scale.y, scale.z}));
    } else if (const auto* capsule = ComponentAs<const CapsuleCollider>(collider)) {
        const int axis =
            capsule->direction() >= 0 && capsule->direction() <= 2 ? capsule->direction() : 1;
        key.kind = axis == 0   ? ShapeKey::Kind::CapsuleX
                   : axis == 1 ? ShapeKey::Kind::CapsuleY
                               : ShapeKey::Kind::CapsuleZ;
        const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float radius = Extent(capsule->radius() * across);
        key.dims.x = radius;
        key.dims.y = std::max(0.0f, std::abs(capsule->height()) * scale[axis] - 2.0f * radius);
    } else {
        // An unknown kind of collider: a tiny sphere keeps it findable.
        key.kind = ShapeKey::Kind::Sphere;
        key.dims.x = kSmallestExtent;
    }
    return key;
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& key) {
    switch (key.kind) {
        case ShapeKey::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(btVector3(key.dims.x, key.dims.y, key.dims.z));
            box->setMargin(
                std::min(kBoxMargin, 0.25f * std::min({key.dims.x, key.dims.y, key.dims.z})));
            return box;
        }
        case ShapeKey::Kind::Sphere:
            return std::make_unique<btSphereShape>(key.dims.x);
        case ShapeKey::Kind::CapsuleX:
            return std::make_unique<btCapsuleShapeX>(key.dims.x, key.dims.y);
        case ShapeKey::Kind::CapsuleY:
            return std::make_unique<btCapsuleShape>(key.dims.x, key.dims.y);
        case ShapeKey::Kind::CapsuleZ:
            return std::make_unique<btCapsuleShapeZ>(key.dims.x, key.dims.y);
    }
    return std::make_unique<btSphereShape>(kSmallestExtent);
}

}  // namespace engine
