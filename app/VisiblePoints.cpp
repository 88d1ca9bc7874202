/*
 * Lays a grid of points through the local box of each active collider under the target, projects
 * them to the screen and keeps those where the input service, asked what lies under that pixel,
 * answers with the target itself. Whatever covers the target in the pointer's view therefore
 * removes the points behind it. The survivors are sorted by distance from their average, so a
 * caller taking the first one aims near the middle of what shows.
 */
#include "app/VisiblePoints.h"

#include <algorithm>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"

namespace app {

namespace {

// Must stay above 1, as the grid divides by kSteps - 1. With 5 the fractions are 0, 0.25, 0.5,
// 0.75 and 1, so both faces and the exact centre are sampled, 125 points a collider.
constexpr int kSteps = 5;  // samples a side of each shape's box

struct LocalBox {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

// The box is in the collider's local space. A collider of another shape keeps a zero half size, so
// its samples all fall on its centre.
LocalBox BoxOf(const engine::Collider& collider) {
    const glm::vec3 centre = collider.center();
    glm::vec3 half(0.0f);
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
        half = box->size() * 0.5f;
    } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
        half = glm::vec3(sphere->radius());
    } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&collider)) {
        half = glm::vec3(capsule->radius());
        // The long axis reaches half the height but never less than the radius: radius 0.5 and
        // height 2 along axis 1 give a half size of (0.5, 1, 0.5).
        half[std::clamp(capsule->direction(), 0, 2)] =
            std::max(capsule->radius(), capsule->height() * 0.5f);
    }
    return {centre - half, centre + half};
}

bool OnScreen(const engine::Camera& camera, glm::vec3 screen) {
    return screen.z > 0.0f && screen.x >= 0.0f && screen.y >= 0.0f &&
           screen.x <= static_cast<float>(camera.pixelWidth()) &&
           screen.y <= static_cast<float>(camera.pixelHeight());
}

}  // namespace

std::vector<glm::vec2> VisiblePointsOf(const engine::GameObject& target,
                                       const engine::Camera& camera,
                                       const engine::InputService& input) {
    std::vector<glm::vec2> seen;
    // Samples less than a pixel from a kept point are dropped, which saves a pick and keeps front
    // and back faces from counting twice.
    const auto alreadySeen = [&](glm::vec2 point) {
        return std::any_of(seen.begin(), seen.end(),
                           [&](glm::vec2 other) { return glm::length(other - point) < 1.0f; });
    };
    for (const auto& collider : target.GetComponentsInChildren<engine::Collider>()) {
        if (!collider->isActiveAndEnabled())
            continue;
        const LocalBox box = BoxOf(*collider);
        const engine::Transform& place = collider->transform();
        for (int i = 0; i < kSteps; ++i) {
            for (int j = 0; j < kSteps; ++j) {
                for (int k = 0; k < kSteps; ++k) {
                    const glm::vec3 t = glm::vec3(i, j, k) / static_cast<float>(kSteps - 1);
                    const glm::vec3 local = box.min + (box.max - box.min) * t;
                    const glm::vec3 screen = camera.WorldToScreenPoint(place.TransformPoint(local));
                    const glm::vec2 point(screen);
                    if (!OnScreen(camera, screen) || alreadySeen(point))
                        continue;
                    if (input.ObjectUnder(point).TryGet() == &target)
                        seen.push_back(point);
                }
            }
        }
    }
    if (seen.empty())
        return seen;
    // A person aims at the middle of what shows of it.
    glm::vec2 middle(0.0f);
    // The average may itself lie on a gap or on something in front, so it only orders the points
    // and is not returned.
    for (const glm::vec2 point : seen)
        middle += point;
    middle /= static_cast<float>(seen.size());
    std::stable_sort(seen.begin(), seen.end(), [&](glm::vec2 a, glm::vec2 b) {
        return glm::length(a - middle) < glm::length(b - middle);
    });
    return seen;
}

}  // namespace app
