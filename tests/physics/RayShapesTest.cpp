// The exact ray tests against each kind of collider shape: faces, rounded edges and corners,
// capsule sides and ends, rays that start inside, point away or stop short.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include <glm/geometric.hpp>

#include "engine/physics/RayShapes.h"

namespace {

using engine::RayShapeHit;

// One row of the table: a ray, the shape it is cast at, and the expected outcome. The shape's own
// dimensions are fixed inside the wrapper functions below, so one signature fits boxes, balls and
// capsules alike.
struct Case {
    const char* name;
    std::function<std::optional<RayShapeHit>(glm::vec3, glm::vec3, float)> shape;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    std::optional<float> distance;  // none: a miss
    // Rows that expect a miss leave this at zero; the loop moves on before comparing normals for
    // them.
    glm::vec3 normal{0.0f};
};

// A box of inner half extents 1 rounded by 0.5 (1.5 to each face).
std::optional<RayShapeHit> RoundedBox(glm::vec3 origin, glm::vec3 direction, float maxDistance) {
    // The radius is added outside the inner extents, so along z the face lies at 1 + 0.5 = 1.5,
    // and a ray from z = -5 meets it after 3.5.
    return engine::RayHitsRoundedBox(origin, direction, maxDistance, glm::vec3(1.0f), 0.5f);
}
std::optional<RayShapeHit> Ball(glm::vec3 origin, glm::vec3 direction, float maxDistance) {
    return engine::RayHitsSphere(origin, direction, maxDistance, 1.0f);
}
// Around the segment from z = -1 to z = 1, radius 0.5.
std::optional<RayShapeHit> CapsuleZ(glm::vec3 origin, glm::vec3 direction, float maxDistance) {
    // Axis 2 is z, and 1 is half the segment's length without the round ends, so the tips lie at z
    // = -1.5 and 1.5.
    return engine::RayHitsCapsule(origin, direction, maxDistance, 2, 1.0f, 0.5f);
}

TEST(RayShapes, EachShapeIsMetWhereItsSurfaceIs) {
    // Unit length keeps the expected distance a true length: from (-5, -5, -5) to the inner corner
    // at (-1, -1, -1) is sqrt(48), less the 0.5 radius.
    const glm::vec3 diagonal = glm::normalize(glm::vec3(1.0f));
    const float far = 100.0f;
    // Off-centre rows follow from Pythagoras on the 0.5 radius. At x = 1.3 the ray is 0.3 past the
    // inner box, so the surface bulges sqrt(0.25 - 0.09) = 0.4 beyond z = -1: distance 5 - 1.4 =
    // 3.6, normal (0.3, 0, -0.4) / 0.5. At (1.4, 1.4) the offset is about 0.57, more than the
    // radius, so the ray misses. A start inside a shape counts as a miss.
    const Case cases[] = {
        {"box face", RoundedBox, {0, 0, -5}, {0, 0, 1}, far, 3.5f, {0, 0, -1}},
        {"box face, cut short", RoundedBox, {0, 0, -5}, {0, 0, 1}, 3.4f, std::nullopt},
        {"box face, pointing away", RoundedBox, {0, 0, -5}, {0, 0, -1}, far, std::nullopt},
        {"box from inside", RoundedBox, {0.5f, 0, 0}, {0, 0, 1}, far, std::nullopt},
        {"box's rounded edge", RoundedBox, {1.3f, 0, -5}, {0, 0, 1}, far, 3.6f, {0.6f, 0, -0.8f}},
        {"past the box's rounded corner",
         RoundedBox,
         {1.4f, 1.4f, -5},
         {0, 0, 1},
         far,
         std::nullopt},
        {"box corner", RoundedBox, glm::vec3(-5.0f), diagonal, far, std::sqrt(48.0f) - 0.5f,
         -diagonal},
        {"box, from where a sharp box would be inside",
         RoundedBox,
         {1.45f, 1.45f, 0},
         {-1, 0, 0},
         far,
         1.45f - 1.0f - std::sqrt(0.25f - 0.45f * 0.45f),
         glm::normalize(glm::vec3(std::sqrt(0.25f - 0.45f * 0.45f), 0.45f, 0))},
        {"sphere off centre", Ball, {0.6f, 0, -5}, {0, 0, 1}, far, 4.2f, {0.6f, 0, -0.8f}},
        {"sphere missed", Ball, {1.01f, 0, -5}, {0, 0, 1}, far, std::nullopt},
        {"sphere from inside", Ball, {0, 0, 0.5f}, {0, 0, 1}, far, std::nullopt},
        {"capsule end, along its axis", CapsuleZ, {0, 0, -5}, {0, 0, 1}, far, 3.5f, {0, 0, -1}},
        {"capsule end, the far way", CapsuleZ, {0, 0, 5}, {0, 0, -1}, far, 3.5f, {0, 0, 1}},
        {"capsule side", CapsuleZ, {0, -5, 0.9f}, {0, 1, 0}, far, 4.5f, {0, -1, 0}},
        {"capsule side near an end",
         CapsuleZ,
         {0.3f, -5, 1.0f},
         {0, 1, 0},
         far,
         4.6f,
         {0.6f, -0.8f, 0}},
        {"capsule end beyond the side",
         CapsuleZ,
         {0, -5, 1.3f},
         {0, 1, 0},
         far,
         5.0f - std::sqrt(0.25f - 0.09f),
         glm::normalize(glm::vec3(0, -std::sqrt(0.16f), 0.3f))},
        {"capsule from inside", CapsuleZ, {0, 0.2f, 1.2f}, {0, 1, 0}, far, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = c.shape(c.origin, c.direction, c.maxDistance);
        // Must be fatal: past it, a hit without an expected distance would dereference an empty
        // optional. It also ends the test, so later rows do not run.
        ASSERT_EQ(hit.has_value(), c.distance.has_value());
        if (!hit)
            continue;
        EXPECT_NEAR(hit->distance, *c.distance, 1e-5f);
        EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-5f);
        EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-5f);
        EXPECT_NEAR(hit->normal.z, c.normal.z, 1e-5f);
    }
}

TEST(RayShapes, BoundsAreEnteredOnceOrNotAtAll) {
    const glm::vec3 low(-1.0f), high(1.0f);
    const struct {
        glm::vec3 origin, direction;
        std::optional<float> enter;
    } cases[] = {
        {{0, 0, -5}, {0, 0, 1}, 4.0f},           // through a face
        {{0, 0, 0}, {0, 0, 1}, 0.0f},            // from inside
        {{2, 0, -5}, {0, 0, 1}, std::nullopt},   // parallel, beside it
        {{0, 0, -5}, {0, 0, -1}, std::nullopt},  // away from it
        {{0, 0, -50}, {0, 0, 1}, std::nullopt},  // beyond the reach of 20
    };
    for (const auto& c : cases) {
        // The reach of 20 is shared by every row; from z = -50 the near face is 49 away, hence no
        // entry.
        const auto enter = engine::RayEntersBounds(c.origin, c.direction, 20.0f, low, high);
        ASSERT_EQ(enter.has_value(), c.enter.has_value());
        // This asks whether there is a value, not whether it is nonzero, so the start inside,
        // which enters at 0, is still compared.
        if (enter) {
            EXPECT_FLOAT_EQ(*enter, *c.enter);
        }
    }
}

}  // namespace
