#pragma once
// The random player of --monkey: a seeded stand-in for an impatient person. Over the whole scene
// loop it moves, presses and releases the pointer at random moments, mostly over what can be
// clicked (candies, boxes, items and offered items, the reward and settings buttons and the
// panel's buttons with its volume, mute and faster-opponent controls, the how-to-play page, the
// title and end screen controls, play again included), sometimes drags off before releasing,
// presses twice within one frame, holds a press, or presses a key. It knows nothing of the
// rules; MatchInvariants says whether the match held.
#include <cstdint>
#include <deque>

#include <glm/vec2.hpp>

#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/input/Input.h"

namespace app {

class MonkeyPlayer final : public engine::Service {
  public:
    MonkeyPlayer(engine::Runtime& runtime, std::uint32_t seed) : runtime_(runtime), random_(seed) {}
    void AfterLateUpdate() override;

    // Pointer moves, presses, releases and key presses sent so far.
    std::int64_t eventsSent() const { return eventsSent_; }

  private:
    struct Step {
        double at = 0.0;  // unscaled seconds
        enum Kind { Move, Press, Release, KeyPress } kind = Move;
        glm::vec2 position{0.0f};
        engine::Key key = engine::Key::Space;
    };

    void Plan(double now);
    // A point worth pressing on the screen now: mostly something that can be clicked.
    glm::vec2 PickPoint();
    glm::vec2 RandomPoint();
    bool Chance(float probability) { return random_.Value() < probability; }

    engine::Runtime& runtime_;
    engine::RandomGenerator random_;  // its own, so it does not shift the game's draws
    std::deque<Step> steps_;
    double idleUntil_ = 0.0;
    std::int64_t eventsSent_ = 0;
};

}  // namespace app
