#pragma once
// The one shared random generator. The game never seeds it; the harness and --seed may.
#include <cstdint>
#include <random>

#include <glm/vec3.hpp>

namespace engine {

class RandomGenerator {
  public:
    explicit RandomGenerator(std::uint32_t seed) : engine_(seed) {}
    void Seed(std::uint32_t seed) { engine_.seed(seed); }

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [min, max], both ends included.
    float Range(float min, float max);
    // A float in [0, 1], both ends included.
    float Value();
    glm::vec3 OnUnitSphere();
    glm::vec3 InsideUnitSphere();

  private:
    std::uint32_t Below(std::uint32_t bound);  // uniform in [0, bound)
    std::mt19937 engine_;
};

// The current runtime's generator, for game code.
struct Random {
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float min, float max);
    static float value();
    static glm::vec3 onUnitSphere();
    static glm::vec3 insideUnitSphere();
    static void InitState(std::uint32_t seed);
};

}  // namespace engine
