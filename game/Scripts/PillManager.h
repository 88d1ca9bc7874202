#pragma once
// The pill registry: each round's boxes, the boxes still closed and the pills on the table.
// Every pill leaves the table through RemovePill, which passes the turn or ends the round.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "game/Framework/SingletonBehaviour.h"
#include "game/Rules/MatchOptions.h"

class Pill;
class PillContainer;
class PillData;
class Unit;

// A candy that left the table this round, and what the sides could see of it: a swallowed
// candy shows what it was by its effect; a smashed one only to a side that had tested it.
struct LeftCandy {
    std::shared_ptr<PillData> kind;
    bool shown = false;
    bool killer = false;
    bool health = false;
    std::vector<engine::Ref<Unit>> knownTo;
};

struct PillsPerRound {
    std::vector<engine::TemplateRef<PillContainer>> pillContainers;
    void Read(engine::Fields& fields) { fields.Get("pillContainers", pillContainers); }
};

class PillManager : public Framework::SingletonBehaviour<PillManager> {
  public:
    void Read(engine::Fields& fields) override;

    std::vector<engine::Ref<Pill>>& CurrentPills() { return _currentPills; }
    // The boxes of this round not yet opened (for the bot and the tests).
    const std::vector<engine::Ref<PillContainer>>& CurrentPillContainers() const {
        return _currentPillContainers;
    }

    // How this match's rounds are dealt, fixed at its first set-up.
    MatchOptions::Deals Deals() const { return _deals.value_or(MatchOptions::DealsForNewMatch()); }

    void SpawnPills(std::int32_t currentRoundNumber);
    void CheckIfPlayersTurn(const engine::Ref<PillContainer>& pillContainer);
    void AddPill(const engine::Ref<Pill>& pill) { _currentPills.push_back(pill); }
    void RemovePill(const engine::Ref<Pill>& pill, bool switchTurn);
    // What left the table since this round was laid, in that order.
    const std::vector<LeftCandy>& LeftThisRound() const { return _leftThisRound; }

  private:
    // The authored kinds a varied round draws from, each with the box that holds it.
    struct DealableKind {
        std::shared_ptr<PillData> kind;
        engine::TemplateRef<PillContainer> box;
    };
    void LayVariedRound(const PillsPerRound& authored);

    std::vector<PillsPerRound> _pillsPerRound;
    std::vector<engine::Ref<Pill>> _currentPills;
    std::vector<engine::Ref<PillContainer>> _currentPillContainers;
    std::vector<engine::Ref<engine::Transform>> _pillContainerSpawnPoints;
    std::vector<DealableKind> _dealableKinds;
    std::vector<LeftCandy> _leftThisRound;
    std::optional<MatchOptions::Deals> _deals;
};
