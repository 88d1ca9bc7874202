#pragma once
// What a camera shows: where it stands, where it looks and its lens.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Fields;

struct LensSettings {
    float fieldOfView = 60.0f;  // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
};

// Reads fieldOfView, nearClipPlane and farClipPlane, and refuses a lens that shows nothing.
void ReadLens(Fields& fields, LensSettings& lens);

struct CameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    LensSettings lens;
};

// From a (weight 0) to b (weight 1): positions and lenses in a straight line, rotations on the
// shorter arc.
inline CameraState Blend(const CameraState& a, const CameraState& b, float weight) {
    CameraState mixed;
    mixed.position = glm::mix(a.position, b.position, weight);
    mixed.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, weight));
    mixed.lens.fieldOfView = glm::mix(a.lens.fieldOfView, b.lens.fieldOfView, weight);
    mixed.lens.nearClipPlane = glm::mix(a.lens.nearClipPlane, b.lens.nearClipPlane, weight);
    mixed.lens.farClipPlane = glm::mix(a.lens.farClipPlane, b.lens.farClipPlane, weight);
    return mixed;
}

}  // namespace engine
