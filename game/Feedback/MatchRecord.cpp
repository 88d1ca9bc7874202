#include "game/Feedback/MatchRecord.h"

#include <algorithm>
#include <limits>

#include "game/Scripts/PillData.h"

namespace {

int Side(bool byPlayer) {
    return byPlayer ? 0 : 1;
}

}  // namespace

void MatchRecord::Awake() {
    for (const auto& other : engine::FindObjectsOfType<MatchRecord>(true)) {
        if (other.TryGet() != this)
            engine::Destroy(other->gameObject());
    }
}

engine::Ref<MatchRecord> MatchRecord::Live() {
    for (const auto& record : engine::FindObjectsOfType<MatchRecord>(true)) {
        if (!record->_finished)
            return record;
    }
    return {};
}

void MatchRecord::Listen(MatchEvents& events) {
    events.On<RoundStateChanged>([](const RoundStateChanged& change) {
        if (change.state != RoundStates::SetUp)
            return;
        if (const auto record = Live())
            ++record->_figures.rounds;
    });
    events.On<CandySwallowed>([](const CandySwallowed& swallow) {
        if (const auto record = Live())
            ++record->_figures.swallowed[Side(swallow.byPlayer)];
    });
    events.On<ItemUsed>([](const ItemUsed& use) {
        if (const auto record = Live())
            ++record->_figures.itemsUsed[Side(use.isPlayer)];
    });
    events.On<LastDeath>([](const LastDeath& death) {
        Finish(!death.isPlayer, death.ending, death.candy ? death.candy->pillName : "");
    });
}

void MatchRecord::Finish(bool playerWon, MatchEnding ending, const std::string& candyName) {
    const auto record = Live();
    if (!record)
        return;
    record->_finished = true;
    record->_playerWon = playerWon;
    record->_ending = ending;
    record->_candyName = ending == MatchEnding::KillerCandy ? candyName : std::string();
    engine::DontDestroyOnLoad(record->gameObject());
    const int finished = MatchesFinished();
    engine::Settings().SetInt(kMatchesFinishedKey,
                              finished < std::numeric_limits<int>::max() ? finished + 1 : finished);
}

int MatchRecord::MatchesFinished() {
    // A hand-edited store may hold anything: a negative count is no count.
    return std::max(0, engine::Settings().GetInt(kMatchesFinishedKey, 0));
}
