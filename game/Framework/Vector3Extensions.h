#pragma once
// Copies of a vector with one component replaced.
#include <glm/vec3.hpp>

namespace Framework::Vector3Extensions {

inline glm::vec3 WithX(glm::vec3 v, float newX) {
    v.x = newX;
    return v;
}

inline glm::vec3 WithY(glm::vec3 v, float newY) {
    v.y = newY;
    return v;
}

inline glm::vec3 WithZ(glm::vec3 v, float newZ) {
    v.z = newZ;
    return v;
}

}  // namespace Framework::Vector3Extensions
