#include "engine/Random.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

std::uint32_t RandomGenerator::Below(std::uint32_t bound) {
    // Rejection keeps every value equally likely, and the same seed gives the same run anywhere.
    const std::uint32_t limit = static_cast<std::uint32_t>(-bound) % bound;
    // The unsigned negation makes this 2^32 mod bound: for bound 6 it is 4, so draws 0 to 3 are
    // redrawn. Bound must not be 0.
    for (;;) {
        const std::uint32_t r = engine_();
        if (r >= limit)
            return r % bound;
    }
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Widened first, since the span can exceed an int.
    const auto span =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + Below(span));
}

float RandomGenerator::Value() {
    // 24 random bits over 2^24 - 1, so both 0 and 1 can come out.
    return static_cast<float>(engine_() >> 8) / static_cast<float>((1u << 24) - 1);
}

float RandomGenerator::Range(float min, float max) {
    return min + (max - min) * Value();
}

glm::vec3 RandomGenerator::InsideUnitSphere() {
    for (;;) {
        // One draw per statement: argument order is the compiler's choice, the run must not be.
        const float z = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float x = Range(-1.0f, 1.0f);
        const glm::vec3 p(x, y, z);
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

glm::vec3 RandomGenerator::OnUnitSphere() {
    for (;;) {
        const glm::vec3 p = InsideUnitSphere();
        const float length = glm::length(p);
        // Dividing by a tiny length would magnify rounding errors.
        if (length > 1e-4f)
            return p / length;
    }
}

}  // namespace engine
