#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/Random.h"

namespace {

TEST(RandomGenerator, IntegerRangeExcludesTheTopAndCoversTheRest) {
    engine::RandomGenerator random(7);
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 3000; ++i) {
        const int n = random.Range(2, 5);
        ASSERT_GE(n, 2);
        ASSERT_LT(n, 5);
        ++seen[static_cast<std::size_t>(n - 2)];
    }
    // 3000 draws over 2, 3 and 4 average 1000 for each value, so 800 leaves room for chance but
    // still catches a skewed range.
    for (int count : seen)
        EXPECT_GT(count, 800);
    // An empty or reversed range gives its bottom, as callers with empty lists expect.
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(4, 1), 4);
    EXPECT_EQ(random.Range(-3, -2), -3);
}

TEST(RandomGenerator, FloatsStayInsideTheirBoundsAndPointsOnTheSphere) {
    engine::RandomGenerator random(11);
    for (int i = 0; i < 2000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float r = random.Range(-2.0f, 3.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 3.0f);
        ASSERT_NEAR(glm::length(random.OnUnitSphere()), 1.0f, 1e-4f);
    }
}

TEST(RandomGenerator, TheSameSeedRepeatsTheSameRun) {
    engine::RandomGenerator a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        differs = differs || x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

// The same numbers under every compiler and CPU: a point's three draws are taken in one fixed
// order, never as arguments whose order the compiler picks.
TEST(RandomGenerator, PointsComeOutTheSameOnEveryBuild) {
    engine::RandomGenerator random(42);
    const glm::vec3 expected[] = {{0.559382081f, 0.463987947f, -0.633130431f},
                                  {-0.68796277f, 0.193700433f, 0.197317004f}};
    for (const glm::vec3& point : expected) {
        const glm::vec3 drawn = random.InsideUnitSphere();
        EXPECT_FLOAT_EQ(drawn.x, point.x);
        EXPECT_FLOAT_EQ(drawn.y, point.y);
        EXPECT_FLOAT_EQ(drawn.z, point.z);
    }
    const glm::vec3 onSphere = random.OnUnitSphere();
    EXPECT_FLOAT_EQ(onSphere.x, -0.878081083f);
    EXPECT_FLOAT_EQ(onSphere.y, 0.248610914f);
    EXPECT_FLOAT_EQ(onSphere.z, -0.408859551f);
}

}  // namespace
