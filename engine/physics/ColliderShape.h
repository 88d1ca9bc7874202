#pragma once
// Internal to the physics service: what a collider's shape is, in the frame of the body it
// belongs to, and the Bullet shape made from that. The description is compared from step to
// step, so a body is rebuilt only when one of its shapes really changed.
#include <memory>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Transform;

struct ShapeKey {
    enum class Kind { Box, Sphere, CapsuleX, CapsuleY, CapsuleZ };
    Kind kind = Kind::Box;
    glm::vec3 dims{
        0.0f};  // box: half extents; sphere: x = radius; capsule: x = radius, y = cylinder length
    glm::vec3 position{0.0f};                    // in the frame, unscaled
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // in the frame
    bool operator==(const ShapeKey&) const = default;
};

// The collider's shape with its world scale, posed relative to `frame`, which is the collider's
// own transform or one of its ancestors.
ShapeKey DescribeShape(const Collider& collider, const Transform& frame);

std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& key);

}  // namespace engine
