#pragma once
// The pill registry: each round's boxes, the boxes still closed and the pills on the table.
// Every pill leaves the table through RemovePill, which passes the turn or ends the round.
#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "game/Framework/SingletonBehaviour.h"

class Pill;
class PillContainer;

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

    void SpawnPills(std::int32_t currentRoundNumber);
    void CheckIfPlayersTurn(const engine::Ref<PillContainer>& pillContainer);
    void AddPill(const engine::Ref<Pill>& pill) { _currentPills.push_back(pill); }
    void RemovePill(const engine::Ref<Pill>& pill, bool switchTurn);

  private:
    std::vector<PillsPerRound> _pillsPerRound;
    std::vector<engine::Ref<Pill>> _currentPills;
    std::vector<engine::Ref<PillContainer>> _currentPillContainers;
    std::vector<engine::Ref<engine::Transform>> _pillContainerSpawnPoints;
};
