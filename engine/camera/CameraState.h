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

// From a (weight 0) to b (weight 1): positions and lenses in a straight line. The view turns by
// its heading, its tilt and its roll apart, the heading and the roll the shorter way round, so
// a blend between two level views stays level however far it turns (the shortest turn between
// views that face apart would roll the horizon). A view looking straight up or down has no
// heading: with one, the rotations take the shorter arc.
CameraState Blend(const CameraState& a, const CameraState& b, float weight);

}  // namespace engine
