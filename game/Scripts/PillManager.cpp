/*
 * Lays out each round's boxes, tracks closed boxes and loose pills, and moves the match on when
 * either runs out. Read checks the authored rounds and gathers their distinct kinds; SpawnPills
 * then places a round as authored or hands it to LayVariedRound, which deals new boxes from those
 * kinds. CheckIfPlayersTurn strikes off opened boxes and starts the player's turn once none is
 * left. RemovePill records a pill that leaves and either passes the turn or, on an empty table,
 * moves to the item offer.
 */
#include "game/Scripts/PillManager.h"

#include <algorithm>
#include <string>

#include "engine/Content.h"
#include "engine/Random.h"
#include "game/Rules/VariedDeal.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/ItemData.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillContainer.h"
#include "game/Scripts/PillData.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"

namespace {

// A round the table can be played with: it spills at least one pill, fits the spawn points,
// holds each kind in one box only and no kind with more than one killer. Faults name the round.
void CheckRound(const PillsPerRound& round, std::size_t roundNumber, std::size_t spawnPoints,
                const std::string& pointer) {
    const std::string name = "round " + std::to_string(roundNumber) + ": ";
    const auto fault = [&](const std::string& what) {
        // Throws, so the checks below may use kind without testing it again.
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
        // Compares pointers, so two kinds with equal contents but separate objects pass.
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end())
            fault("two boxes hold pills of kind '" + kind->name() + "'");
        if (kind->numberOfDeathPills > 1) {
            fault("kind '" + kind->name() + "' has " + std::to_string(kind->numberOfDeathPills) +
                  " killers");
        }
        kinds.push_back(kind);
        // A negative count adds nothing and cannot cancel another box's pills: -2 and 3 sum to 3.
        pills += std::max<std::int32_t>(kind->numberOfPills, 0);
    }
    if (pills == 0)
        fault("its boxes spill no pill");
}

// The hammers and skips a side holds: what answers a candy sure to kill.
int AnswersHeldBy(const engine::Ref<Unit>& unit) {
    if (!unit)
        return 0;
    int answers = 0;
    for (const auto& item : unit->ChosenItems()) {
        if (item && (item->AssignedItemData() == ItemData::Hammer() ||
                     item->AssignedItemData() == ItemData::Skip()))
            ++answers;
    }
    return answers;
}

// Sums up an authored round as the model for a varied one. A kind adds at most one killer and one
// health pill however many it has, so a box with 2 health pills counts as 1.
VariedDeal::AuthoredRound CountsOf(const PillsPerRound& round) {
    VariedDeal::AuthoredRound counts;
    for (const auto& box : round.pillContainers) {
        if (const std::shared_ptr<PillData> kind = PillContainer::PillKindOf(box)) {
            ++counts.boxes;
            counts.killers += std::min(kind->numberOfDeathPills, 1);
            counts.health += std::min(kind->numberOfHealthPills, 1);
        }
    }
    return counts;
}

}  // namespace

void PillManager::Read(engine::Fields& fields) {
    fields.Get("_pillsPerRound", _pillsPerRound);
    // The references resolve later, but the number of points is known now.
    fields.Get("_pillContainerSpawnPoints", _pillContainerSpawnPoints);
    // Checking comes first: a bad round throws before any kind is gathered, and SpawnPills relies
    // on no round having more boxes than spawn points.
    for (std::size_t i = 0; i < _pillsPerRound.size(); ++i) {
        CheckRound(_pillsPerRound[i], i, _pillContainerSpawnPoints.size(),
                   fields.pointer() + "/_pillsPerRound/" + std::to_string(i));
    }
    for (const auto& round : _pillsPerRound) {
        for (const auto& box : round.pillContainers) {
            const std::shared_ptr<PillData> kind = PillContainer::PillKindOf(box);
            // A kind used in several rounds is listed once, with the first box that held it. Its
            // position in the list is the index that VariedDeal's boxes refer to.
            const bool known = std::any_of(_dealableKinds.begin(), _dealableKinds.end(),
                                           [&](const DealableKind& k) { return k.kind == kind; });
            if (kind && !known)
                _dealableKinds.push_back({kind, box});
        }
    }
}

void PillManager::SpawnPills(std::int32_t currentRoundNumber) {
    if (_pillsPerRound.empty()) {
        engine::Log::Error("没有任何回合的糖盒可摆放");
        return;
    }
    // Past the last authored round, the last round is laid out again.
    const std::size_t last = _pillsPerRound.size() - 1;
    // With 3 authored rounds, last is 2: round 1 uses index 1, round 5 uses index 2, and a
    // negative number uses index 0.
    const std::size_t index =
        currentRoundNumber < 0 ? 0 : std::min(static_cast<std::size_t>(currentRoundNumber), last);
    const PillsPerRound& round = _pillsPerRound[index];
    _leftThisRound.clear();
    // Chosen at the first layout and then kept, so a later change of the option does not alter a
    // match already begun.
    if (!_deals)
        _deals = MatchOptions::DealsForNewMatch();
    if (*_deals == MatchOptions::Deals::Varied) {
        LayVariedRound(round);
        return;
    }
    const glm::quat rotation = transform().rotation();
    for (std::size_t i = 0; i < round.pillContainers.size(); ++i) {
        const glm::vec3 point = _pillContainerSpawnPoints[i]->position();
        _currentPillContainers.push_back(
            engine::Instantiate(round.pillContainers[i], point, rotation));
    }
}

void PillManager::LayVariedRound(const PillsPerRound& authored) {
    VariedDeal::Limits limits;
    limits.kinds = static_cast<int>(_dealableKinds.size());
    limits.spawnPoints = static_cast<int>(_pillContainerSpawnPoints.size());
    // Box sizes range a candy either side of the authored ones.
    limits.smallestBox = 1000;
    // Both start values give way to the kinds. Kinds of 3 and 5 pills give a smallest box of 2 and
    // a largest of 6; a kind of 1 pill keeps the smallest at 1, never 0.
    limits.largestBox = 1;
    for (const auto& kind : _dealableKinds) {
        limits.smallestBox =
            std::min(limits.smallestBox, std::max(1, kind.kind->numberOfPills - 1));
        limits.largestBox = std::max(limits.largestBox, kind.kind->numberOfPills + 1);
    }
    // Without a unit manager the answers keep their defaults; a missing unit counts as holding
    // none.
    VariedDeal::Answers answers;
    if (const auto units = UnitManager::Existing()) {
        answers.player = AnswersHeldBy(units->PlayerUnit());
        answers.enemy = AnswersHeldBy(units->EnemyUnit());
    }
    const auto boxes = VariedDeal::Deal(CountsOf(authored), limits, answers, [](int from, int to) {
        return engine::Random::Range(from, to);
    });
    const glm::quat rotation = transform().rotation();
    for (const VariedDeal::Box& box : boxes) {
        // The dealt kind and spawn point are plain indexes into these two lists, which is why the
        // limits above are taken from their sizes.
        const DealableKind& dealt = _dealableKinds[static_cast<std::size_t>(box.kind)];
        const glm::vec3 point =
            _pillContainerSpawnPoints[static_cast<std::size_t>(box.spawnPoint)]->position();
        const engine::Ref<PillContainer> container =
            engine::Instantiate(dealt.box, point, rotation);
        // Each box gets its own PillData, so two boxes dealt from the same authored kind still
        // hold different kinds.
        container->Deal(dealt.kind->Dealt(box.candies, box.killers, box.health));
        _currentPillContainers.push_back(container);
    }
}

// A null or unlisted box removes nothing, but the check for an empty list still runs. Calling this
// with no box left therefore starts the player's turn again.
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
        if (it != _currentPills.end()) {
            _currentPills.erase(it);
            // Copies what the pill was and who knew it, so the record does not depend on the pill
            // object afterwards. A pill not on the list leaves no record, yet the turn handling
            // below still runs.
            _leftThisRound.push_back({pill->AssignedPillData(), pill->EffectShown(),
                                      pill->IsKillerPill(), pill->IsHealthPill(), pill->KnownTo()});
        }
    }
    const engine::Ref<RoundManager> rounds = RoundManager::Instance();
    // An empty table ends the round's pill phase, whatever was asked.
    if (_currentPills.empty()) {
        // Happens even when switchTurn is false, since no pill is left to take a turn with.
        rounds->OfferItemState();
        return;
    }
    if (!switchTurn)
        return;
    if (rounds->CurrentState() == RoundStates::PlayersTurn) {
        rounds->EnemysTurn();
    } else {
        // Any state other than the player's turn leads here, not just the enemy's turn.
        rounds->PlayersTurn();
    }
}
