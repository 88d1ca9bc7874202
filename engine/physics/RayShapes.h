#pragma once
// Internal to the physics service: where a ray first meets one of the shapes colliders are made
// of, worked out exactly. Each shape is posed at the origin of its own frame: a sphere about
// the origin, a capsule around the segment from -halfHeight to +halfHeight on one axis, and a
// box with rounded edges (a box of inner half extents grown by a radius all round, as a
// physics shape with a margin is). A ray that starts inside a shape does not meet it.
#include <optional>

#include <glm/vec3.hpp>

namespace engine {

struct RayShapeHit {
    float distance = 0.0f;   // along the ray's unit direction
    glm::vec3 normal{0.0f};  // of the surface there, unit length
};

// `direction` is of unit length; only hits closer than `maxDistance` count.
std::optional<RayShapeHit> RayHitsSphere(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                         float radius);
std::optional<RayShapeHit> RayHitsCapsule(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                          int axis, float halfHeight, float radius);
std::optional<RayShapeHit> RayHitsRoundedBox(glm::vec3 origin, glm::vec3 direction,
                                             float maxDistance, glm::vec3 innerHalfExtents,
                                             float radius);
// Where the ray enters the axis-aligned box from low to high, or none; 0 when it starts inside.
std::optional<float> RayEntersBounds(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                     glm::vec3 low, glm::vec3 high);

}  // namespace engine
