/*
 * Checks an authored lens and mixes two camera states. Blend splits each rotation into heading,
 * tilt and roll through TurnOf, mixes the three angles on their own and builds a rotation from
 * them again. When either view is too steep to have a heading, it falls back to a slerp.
 */
#include "engine/camera/CameraState.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/Content.h"

namespace engine {

void ReadLens(Fields& fields, LensSettings& lens) {
    fields.Get("fieldOfView", lens.fieldOfView);
    fields.Get("nearClipPlane", lens.nearClipPlane);
    fields.Get("farClipPlane", lens.farClipPlane);
    const std::string& at = fields.pointer();
    // The tests are written as negated conditions so that a NaN, which fails every comparison, is
    // refused too.
    if (!(lens.fieldOfView > 0.0f && lens.fieldOfView < 180.0f))
        throw ContentError(at + "/fieldOfView", "the field of view lies between 0 and 180 degrees");
    if (!(lens.nearClipPlane > 0.0f))
        throw ContentError(at + "/nearClipPlane", "must be greater than 0");
    if (!(lens.farClipPlane > lens.nearClipPlane))
        throw ContentError(at + "/farClipPlane", "must be greater than nearClipPlane");
}

namespace {

// Heading about y, tilt about x (down is positive) and roll about z, applied roll first.
struct Turn {
    float heading, tilt, roll;
};

// The limit of 0.999 is a tilt of about 87 degrees; beyond it the x and z that give the heading
// are too small to rely on.
bool HasHeading(const glm::quat& q) {
    return std::abs((q * glm::vec3(0, 0, 1)).y) < 0.999f;
}

Turn TurnOf(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    Turn t{};
    t.heading = std::atan2(f.x, f.z);
    t.tilt = std::atan2(-f.y, std::sqrt(f.x * f.x + f.z * f.z));
    const glm::quat level =
        glm::angleAxis(t.heading, glm::vec3(0, 1, 0)) * glm::angleAxis(t.tilt, glm::vec3(1, 0, 0));
    // Undoing heading and tilt leaves a turn about z alone, whose half angle lies in z and w.
    const glm::quat roll = glm::inverse(level) * q;
    t.roll = 2.0f * std::atan2(roll.z, roll.w);
    return t;
}

float ShorterWay(float from, float to, float weight) {
    // The remainder brings the difference into half a turn either way: from 170 to -170 degrees,
    // -340 becomes 20, and weight 0.5 gives 180.
    float d = std::remainder(to - from, glm::two_pi<float>());
    return from + d * weight;
}

}  // namespace

CameraState Blend(const CameraState& a, const CameraState& b, float weight) {
    CameraState mixed;
    mixed.position = glm::mix(a.position, b.position, weight);
    if (HasHeading(a.rotation) && HasHeading(b.rotation)) {
        const Turn from = TurnOf(a.rotation), to = TurnOf(b.rotation);
        const float heading = ShorterWay(from.heading, to.heading, weight);
        // Tilt stays between -90 and 90 degrees, so it has no shorter way round and mixes
        // directly.
        const float tilt = glm::mix(from.tilt, to.tilt, weight);
        const float roll = ShorterWay(from.roll, to.roll, weight);
        mixed.rotation = glm::normalize(glm::angleAxis(heading, glm::vec3(0, 1, 0)) *
                                        glm::angleAxis(tilt, glm::vec3(1, 0, 0)) *
                                        glm::angleAxis(roll, glm::vec3(0, 0, 1)));
    } else {
        mixed.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, weight));
    }
    mixed.lens.fieldOfView = glm::mix(a.lens.fieldOfView, b.lens.fieldOfView, weight);
    mixed.lens.nearClipPlane = glm::mix(a.lens.nearClipPlane, b.lens.nearClipPlane, weight);
    mixed.lens.farClipPlane = glm::mix(a.lens.farClipPlane, b.lens.farClipPlane, weight);
    return mixed;
}

}  // namespace engine
