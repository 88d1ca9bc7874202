#pragma once
// What must hold after every frame of a match, whatever the player does: one candy swallowed at
// a time, the turn passing to the other side after each, progress within a bound of time, no
// item used that was not held, no more items held than slots, no error line. The random player
// and its tests read it; the first broken rule comes back as a sentence.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Runtime.h"

class Item;
class Pill;
class RoundManager;
class PillManager;
class UnitManager;

namespace app {

class MatchInvariants {
  public:
    // Rounds that stand still longer than this (real seconds) are stuck.
    static constexpr double kStallSeconds = 120.0;

    explicit MatchInvariants(engine::Runtime& runtime);

    // Reads the frame that has just run; the broken rule, or none.
    std::optional<std::string> Check();

  private:
    struct Swallow {
        engine::Ref<Pill> pill;
        bool byPlayer = false;
    };

    void Reset();
    std::optional<std::string> CheckSwallows();
    std::optional<std::string> CheckItems();
    std::optional<std::string> CheckProgress();
    std::optional<std::string> CheckLog();
    std::string Progress() const;

    engine::Runtime& runtime_;
    std::uint64_t logWritten_ = 0;  // log lines written as of the last check
    std::size_t usesBegun_ = 0;     // item uses logged since the last check
    engine::Ref<RoundManager> rounds_;
    engine::Ref<PillManager> pills_;
    engine::Ref<UnitManager> units_;
    std::vector<Swallow> swallows_;
    std::vector<engine::Ref<Item>> lastHeld_;
    std::vector<engine::Ref<Item>> lastOptions_;
    std::string lastProgress_;
    double progressAt_ = 0.0;
};

}  // namespace app
