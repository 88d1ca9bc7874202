/*
 * Adds a small turn each frame, scaled by frame time: 0.6 degrees for a 0.02 s frame.
 */
#include "game/Scripts/ConstantRotation.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/Time.h"
#include "engine/Transform.h"

void ConstantRotation::Update() {
    constexpr float kDegreesPerSecond = 30.0f;
    const float angle = glm::radians(kDegreesPerSecond * engine::Time::deltaTime());
    engine::Transform& t = transform();
    // Multiplied on the right, the step turns about the local axis.
    t.SetLocalRotation(t.localRotation() * glm::angleAxis(angle, glm::vec3(0.0f, 1.0f, 0.0f)));
}
