// Blending between two views: the horizon stays level however far the view turns.
#include "engine/camera/CameraState.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace {

// Blends pairs of camera states and checks that the view keeps its horizon and turns the shorter
// way. The function here gets a rotation from Euler angles by way of a short-lived object's
// transform, and the tests look at where the blended rotation sends the axes.
engine::CameraState View(glm::vec3 position, glm::vec3 euler) {
    engine::GameObject holder("View");
    holder.transform().SetLocalEulerAngles(euler);
    return {position, holder.transform().localRotation(), {}};
}

struct Case {
    const char* name;
    glm::vec3 from, to;  // Euler degrees
};

class CameraBlend : public ::testing::TestWithParam<Case> {};

TEST_P(CameraBlend, StaysLevelAndEndsOnEachView) {
    const auto a = View({0, 1.45f, -0.86f}, GetParam().from);
    const auto b = View({0, 1.45f, -0.2f}, GetParam().to);
    for (int step = 0; step <= 10; ++step) {
        const float w = step / 10.0f;
        const glm::quat r = engine::Blend(a, b, w).rotation;
        // Without roll the camera's right axis lies flat. Interpolating the two quaternions
        // directly could tilt it on the way between pitched views.
        EXPECT_NEAR((r * glm::vec3(1, 0, 0)).y, 0.0f, 1e-5f) << w;  // no roll
        EXPECT_GT((r * glm::vec3(0, 1, 0)).y, 0.0f) << w;           // never upside down
    }
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(engine::Blend(a, b, 0).rotation, a.rotation)), 1.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(engine::Blend(a, b, 1).rotation, b.rotation)), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Views, CameraBlend,
                         ::testing::Values(Case{"FacingApart", {30, 0, 0}, {20, 180, 0}},
                                           Case{"Aside", {30, 0, 0}, {50, -90, 0}},
                                           Case{"AcrossTheBack", {10, 170, 0}, {40, -160, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraBlendTurn, TurnsTheShorterWayRound) {
    const auto a = View({}, {0, 170, 0});
    const auto b = View({}, {0, -170, 0});
    // From 170 to -170 is 20 degrees by way of 180 but 340 by way of 0. Halfway, the first faces
    // -z and the second +z.
    const glm::vec3 forward = engine::Blend(a, b, 0.5f).rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.z, -1.0f, 1e-4f);  // through 180, not through 0
}

}  // namespace
