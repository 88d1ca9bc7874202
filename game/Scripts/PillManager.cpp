#include "game/Scripts/PillManager.h"

#include <algorithm>
#include <string>

#include "engine/Content.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillContainer.h"
#include "game/Scripts/PillData.h"
#include "game/Scripts/RoundManager.h"

namespace {

// A round the table can be played with: it spills at least one pill, fits the spawn points,
// holds each kind in one box only and no kind with more than one killer. Faults name the round.
void CheckRound(const PillsPerRound& round, std::size_t roundNumber, std::size_t spawnPoints,
                const std::string& pointer) {
    const std::string name = "round " + std::to_string(roundNumber) + ": ";
    const auto fault = [&](const std::string& what) {
        throw engine::ContentError(pointer, name + what);
    };

    const std::size_t boxes = round.pillContainers.size();
    if (boxes > spawnPoints) {
        fault(std::to_string(boxes) + " boxes but only " + std::to_string(spawnPoints) +
              " spawn points");
    }
    std::vector<std::shared_ptr<PillData>> kinds;
    std::int64_t pills = 0;
    for (const auto& box : round.pillContainers) {
        const std::shared_ptr<PillData> kind = PillContainer::PillKindOf(box);
        if (!kind)
            fault("box '" + box.name + "' holds no pill of a known kind");
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end())
            fault("two boxes hold pills of kind '" + kind->name() + "'");
        if (kind->numberOfDeathPills > 1) {
            fault("kind '" + kind->name() + "' has " + std::to_string(kind->numberOfDeathPills) +
                  " killers");
        }
        kinds.push_back(kind);
        pills += std::max<std::int32_t>(kind->numberOfPills, 0);
    }
    if (pills == 0)
        fault("its boxes spill no pill");
}

}  // namespace

void PillManager::Read(engine::Fields& fields) {
    fields.Get("_pillsPerRound", _pillsPerRound);
    // The references resolve later, but the number of points is known now.
    fields.Get("_pillContainerSpawnPoints", _pillContainerSpawnPoints);
    for (std::size_t i = 0; i < _pillsPerRound.size(); ++i) {
        CheckRound(_pillsPerRound[i], i, _pillContainerSpawnPoints.size(),
                   fields.pointer() + "/_pillsPerRound/" + std::to_string(i));
    }
}

void PillManager::SpawnPills(std::int32_t currentRoundNumber) {
    if (_pillsPerRound.empty()) {
        engine::Log::Error("没有任何回合的糖盒可摆放");
        return;
    }
    // Past the last authored round, the last round is laid out again.
    const std::size_t last = _pillsPerRound.size() - 1;
    const std::size_t index =
        currentRoundNumber < 0 ? 0 : std::min(static_cast<std::size_t>(currentRoundNumber), last);
    const PillsPerRound& round = _pillsPerRound[index];
    const glm::quat rotation = transform().rotation();
    for (std::size_t i = 0; i < round.pillContainers.size(); ++i) {
        const glm::vec3 point = _pillContainerSpawnPoints[i]->position();
        _currentPillContainers.push_back(
            engine::Instantiate(round.pillContainers[i], point, rotation));
    }
}

void PillManager::CheckIfPlayersTurn(const engine::Ref<PillContainer>& pillContainer) {
    if (pillContainer) {
        const auto it =
            std::find(_currentPillContainers.begin(), _currentPillContainers.end(), pillContainer);
        if (it != _currentPillContainers.end())
            _currentPillContainers.erase(it);
    }
    // The player always moves first in a round.
    if (_currentPillContainers.empty())
        RoundManager::Instance()->PlayersTurn();
}

void PillManager::RemovePill(const engine::Ref<Pill>& pill, bool switchTurn) {
    if (pill) {
        const auto it = std::find(_currentPills.begin(), _currentPills.end(), pill);
        if (it != _currentPills.end())
            _currentPills.erase(it);
    }
    const engine::Ref<RoundManager> rounds = RoundManager::Instance();
    // An empty table ends the round's pill phase, whatever was asked.
    if (_currentPills.empty()) {
        rounds->OfferItemState();
        return;
    }
    if (!switchTurn)
        return;
    if (rounds->CurrentState() == RoundStates::PlayersTurn) {
        rounds->EnemysTurn();
    } else {
        rounds->PlayersTurn();
    }
}
