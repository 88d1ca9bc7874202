/*
 * Forwards static calls to the clock and the random generator of whatever Runtime::Current()
 * returns. The runtime is looked up on every call and nothing is cached here, so a runtime must be
 * current before use, and values follow it when another takes its place. Apart from the clamp on
 * the time scale, arguments and results pass through unchanged.
 */
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

namespace engine {

float Time::deltaTime() {
    return Runtime::Current().time().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Runtime::Current().time().unscaledDeltaTime;
}
double Time::time() {
    return Runtime::Current().time().time;
}
double Time::unscaledTime() {
    return Runtime::Current().time().unscaledTime;
}
float Time::timeScale() {
    return Runtime::Current().time().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Time can stop but not run backwards: -0.5 is stored as 0, while 0.25 is stored as given.
    Runtime::Current().time().timeScale = scale < 0.0f ? 0.0f : scale;
}
float Time::fixedDeltaTime() {
    return Runtime::Current().time().fixedDeltaTime;
}
std::int64_t Time::frameCount() {
    return Runtime::Current().time().frameCount;
}

int Random::Range(int minInclusive, int maxExclusive) {
    return Runtime::Current().random().Range(minInclusive, maxExclusive);
}
float Random::Range(float min, float max) {
    return Runtime::Current().random().Range(min, max);
}
float Random::value() {
    return Runtime::Current().random().Value();
}
glm::vec3 Random::onUnitSphere() {
    return Runtime::Current().random().OnUnitSphere();
}
glm::vec3 Random::insideUnitSphere() {
    return Runtime::Current().random().InsideUnitSphere();
}
void Random::InitState(std::uint32_t seed) {
    Runtime::Current().random().Seed(seed);
}

}  // namespace engine
