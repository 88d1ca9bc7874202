#pragma once
// Frame clock. Scaled time stands still while the time scale is 0; every wait of a routine
// and every fixed step runs in scaled time.
#include <cstdint>

namespace engine {

// Frame lengths add up with a little floating-point error: two clock readings this close are
// the same moment (a wait that is due, a limit that is reached).
inline constexpr double kTimeTolerance = 1e-5;

struct TimeState {
    double time = 0.0;          // scaled seconds since start
    double unscaledTime = 0.0;  // real seconds of frames since start
    float deltaTime = 0.0f;     // scaled length of this frame
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;  // scaled length of one fixed (physics) step
    std::int64_t frameCount = 0;   // frames begun so far; the first frame is 1

    void BeginFrame(float unscaledDelta) {
        unscaledDeltaTime = unscaledDelta;
        deltaTime = unscaledDelta * timeScale;
        unscaledTime += unscaledDelta;
        time += deltaTime;
        ++frameCount;
    }
};

// The current runtime's clock, for game code.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static std::int64_t frameCount();
};

}  // namespace engine
