#pragma once
// The player bot of --autoplay: plays the player's side of a match through the same pointer
// events a person makes. It waits for its turn, for the camera to settle and for the pills to
// come to rest, then moves the pointer to the projected centre of a box or a pill, presses and
// releases. Outside a match it presses the title's start control and the end screen's back
// control. Its choices: a pill it knows to be safe, else any pill; in an item offer, any of
// the offered items.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "engine/Runtime.h"

class Pill;

namespace app {

class PlayerBot final : public engine::Service {
  public:
    PlayerBot(engine::Runtime& runtime, std::uint32_t seed) : runtime_(runtime), random_(seed) {}
    void AfterLateUpdate() override;

  private:
    enum class Step { Choose, Press, Release };
    bool ChooseTarget(glm::vec3& worldPoint);
    // One of the player's offered items, at random.
    bool ChooseItemOption(glm::vec3& worldPoint);
    // Writes a line for each pill that left the table, and whose turn it was.
    void ReportSwallowedPills();

    engine::Runtime& runtime_;
    engine::RandomGenerator random_;  // its own, so the bot does not shift the game's draws
    Step step_ = Step::Choose;
    float cooldown_ = 0.0f;
    std::vector<std::pair<engine::Ref<Pill>, std::string>> lastPills_;  // with their kind's name
    bool lastWasPlayersTurn_ = false;
};

}  // namespace app
