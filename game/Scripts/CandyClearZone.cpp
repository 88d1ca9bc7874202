/*
 * On each physics step, pushes loose candies out of a box-shaped zone along one level direction.
 * The candies come from the pill manager, and the step does nothing while there is none.
 */
#include "game/Scripts/CandyClearZone.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/Content.h"
#include "engine/physics/Rigidbody.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillManager.h"

void CandyClearZone::Read(engine::Fields& fields) {
    fields.Get("_center", _center);
    fields.Get("_size", _size);
    fields.Get("_exit", _exit);
    fields.Get("_speed", _speed);
}

bool CandyClearZone::Contains(glm::vec3 world) const {
    // Measured in the object's own space, so the box turns and scales with the object; points on
    // its faces count as inside.
    const glm::vec3 local = transform().InverseTransformPoint(world) - _center;
    return std::abs(local.x) <= _size.x * 0.5f && std::abs(local.y) <= _size.y * 0.5f &&
           std::abs(local.z) <= _size.z * 0.5f;
}

void CandyClearZone::FixedUpdate() {
    const engine::Ref<PillManager> pills = PillManager::Existing();
    if (!pills)
        return;
    glm::vec3 exit = transform().TransformDirection(_exit);
    exit.y = 0.0f;  // along the table
    // An exit pointing straight up or down has no length left once flattened, and normalizing it
    // would divide by zero.
    if (glm::length(exit) < 1e-6f)
        return;
    exit = glm::normalize(exit);
    for (const auto& pill : pills->CurrentPills()) {
        if (!pill || pill->IsChosen())
            continue;
        const engine::Ref<engine::Rigidbody> body = pill->RB();
        if (!body || body->isKinematic() || !Contains(pill->transform().position()))
            continue;
        // Never slower than the nudge along the way out; sideways it keeps what it has.
        const float along = glm::dot(body->velocity(), exit);
        // Only the missing part is added: at _speed 0.4, a candy moving out at 0.1 gains 0.3, and
        // one moving inwards at 0.2 gains 0.6.
        if (along < _speed) {
            body->WakeUp();
            body->AddForce(exit * (_speed - along), engine::ForceMode::VelocityChange);
        }
    }
}
