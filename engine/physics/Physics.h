#pragma once
// Physics queries for game code. Queries see the objects as they are now: anything moved,
// created, enabled or destroyed earlier in the frame is taken into account. Triggers are found
// like any other collider; a ray that starts inside a collider does not hit that collider.
#include <limits>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Ray.h"
#include "engine/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {

struct RaycastHit {
    Ref<Collider> collider;  // its object is collider->gameObject()
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

struct Physics {
    // Layer masks: bit n stands for layer n (GameObject::layer()).
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = -1;

    // The nearest collider on the ray within maxDistance, on a layer of the mask.
    static std::optional<RaycastHit> Raycast(
        const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
        int layerMask = DefaultRaycastLayers);
    // Every collider touching or inside the sphere, on a layer of the mask.
    static std::vector<Ref<Collider>> OverlapSphere(glm::vec3 center, float radius,
                                                    int layerMask = AllLayers);

    static glm::vec3 gravity();
    static void SetGravity(glm::vec3 gravity);
};

}  // namespace engine
