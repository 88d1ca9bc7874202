#pragma once
// The player bot of --autoplay: plays the player's side of a match through the same pointer
// events a person makes. It waits for its turn, for the camera to settle and for the pills to
// come to rest, then moves the pointer over a box or an offered item (its projected centre), or
// over a point of a pill or an item in the turn that it can see (the middle of what shows), and
// presses and releases; a point that missed is not tried again in that turn. Outside a match it
// presses the title's start control and, once it has read the result for a few seconds, the end
// screen's back control. In its turn it first uses the items its policy asks for (a held item,
// then, for the two-step kinds, the pill or item it is aimed at), then takes a pill: one it knows
// to be safe, else one of a kind whose killer is gone, else one not known to kill. In an item offer
// it takes any of the offered items.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/BotItemPolicy.h"
#include "app/CommandLine.h"
#include "engine/Random.h"
#include "engine/Runtime.h"

namespace engine {
class Camera;
class InputService;
}  // namespace engine

class Item;
class Pill;
class PillManager;
class Unit;
class UnitManager;

namespace app {

class PlayerBot final : public engine::Service {
  public:
    PlayerBot(engine::Runtime& runtime, std::uint32_t seed, BotKind kind = BotKind::Basic)
        : runtime_(runtime), random_(seed), kind_(kind) {}
    void AfterLateUpdate() override;

  private:
    enum class Step { Choose, Press, Release, Verify };
    // What a press and release in the turn is meant to do, so the bot can tell whether it did.
    enum class Intent { Other, TakePill, UseItem, AimAtPill, AimAtItem, PutBack };
    struct Action {
        Intent intent = Intent::Other;
        glm::vec3 worldPoint{0.0f};
        engine::Ref<engine::GameObject> target;  // what the pointer has to be over
        engine::Ref<Item> item;                  // the item used, or the one in use
        engine::Ref<Pill> pill;
        engine::Ref<Item> aimedItem;
    };

    // What the player sees of the table in its turn: the candies by what it knows of them, its
    // usable items and the summary the item policy reads. None while candies still roll, or
    // on an empty table.
    struct TurnSight {
        std::vector<engine::Ref<Pill>> onTable, knownSafe, knownKillers, unknown, killerFree;
        std::vector<engine::Ref<Item>> held;
        BotTurnView view;
    };

    bool ChooseAction(Action& action);
    // One of the player's offered items, at random.
    bool ChooseItemOption(glm::vec3& worldPoint);
    std::optional<TurnSight> SeeTable(PillManager& pills, Unit& player, Unit& enemy) const;
    bool ChooseTurnAction(Action& action, PillManager& pills, UnitManager& units);
    bool AimHeldItem(Action& action, Unit& player, Unit& enemy,
                     const std::vector<engine::Ref<Pill>>& onTable);
    // A point of the target in sight that has not missed yet in this turn; none when every
    // point that shows has.
    std::optional<glm::vec2> AimAt(const engine::Camera& camera,
                                   const engine::InputService& input) const;
    bool TookEffect() const;
    void ReportEffect();
    // A press that did nothing: after a few on one target the bot tries others.
    void Missed();
    int MissesOf(const engine::Ref<engine::GameObject>& target) const;
    bool Refused(const engine::Ref<engine::GameObject>& target) const;
    // A target from the first tier that has one that has not refused, else from the first tier
    // with any; none for empty tiers.
    template <class T>
    engine::Ref<T> PickPreferred(const std::vector<std::vector<engine::Ref<T>>>& tiers);
    // Writes a line for each pill that left the table, and whose turn it was.
    void ReportSwallowedPills();

    engine::Runtime& runtime_;
    engine::RandomGenerator random_;  // its own, so the bot does not shift the game's draws
    BotKind kind_;
    Step step_ = Step::Choose;
    float cooldown_ = 0.0f;
    Action action_;
    // Targets of this turn that did not answer, with their misses.
    std::vector<std::pair<engine::Ref<engine::GameObject>, int>> misses_;
    // The points of this turn's targets at which a press missed, and the point aimed at now.
    std::vector<std::pair<engine::Ref<engine::GameObject>, glm::vec2>> missedPoints_;
    std::optional<glm::vec2> aimed_;
    std::vector<std::pair<engine::Ref<Pill>, std::string>> lastPills_;  // with their kind's name
    bool lastWasPlayersTurn_ = false;
    bool wasOnEndScreen_ = false;
};

}  // namespace app
