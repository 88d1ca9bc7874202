#include "game/Feedback/MatchRecord.h"

#include <algorithm>
#include <limits>

#include "game/Scripts/ItemData.h"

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
    _difficulty = MatchOptions::StoredDifficulty();
    _deals = MatchOptions::DealsForNewMatch();
}

engine::Ref<MatchRecord> MatchRecord::Live() {
    for (const auto& record : engine::FindObjectsOfType<MatchRecord>(true)) {
        if (!record->_finished)
            return record;
    }
    return {};
}

void MatchRecord::CountRound() {
    if (const auto record = Live())
        ++record->_figures.rounds;
}

void MatchRecord::CountSwallow(bool byPlayer) {
    if (const auto record = Live())
        ++record->_figures.swallowed[Side(byPlayer)];
}

void MatchRecord::CountItemUse(bool byPlayer, const ItemData* kind) {
    const auto record = Live();
    if (!record)
        return;
    ++record->_figures.itemsUsed[Side(byPlayer)];
    const std::pair<const ItemData*, UsedItem> kinds[] = {
        {ItemData::DrugTest().get(), UsedItem::DrugTest},
        {ItemData::Hammer().get(), UsedItem::Hammer},
        {ItemData::Skip().get(), UsedItem::Skip},
        {ItemData::Vaccine().get(), UsedItem::Vaccine},
        {ItemData::CopyCat().get(), UsedItem::CopyCat}};
    for (const auto& [data, used] : kinds) {
        if (kind && data == kind)
            ++record->_figures.usesByKind[static_cast<std::size_t>(used)][Side(byPlayer)];
    }
}

void MatchRecord::CountKillerSwallowed(bool byPlayer, bool lastOnTable) {
    if (const auto record = Live()) {
        ++record->_figures.killersSwallowed[Side(byPlayer)];
        if (lastOnTable)
            ++record->_figures.lastCandyKillers[Side(byPlayer)];
    }
}

void MatchRecord::CountTest(bool byPlayer, bool foundKiller) {
    if (const auto record = Live(); record && foundKiller)
        ++record->_figures.testsFoundKiller[Side(byPlayer)];
}

void MatchRecord::CountSmash(bool byPlayer, bool smashedKiller) {
    if (const auto record = Live(); record && smashedKiller)
        ++record->_figures.smashedKillers[Side(byPlayer)];
}

void MatchRecord::CountVaccineBlock(bool byPlayer, bool drop) {
    if (const auto record = Live(); record && drop)
        ++record->_figures.vaccineBlockedDrops[Side(byPlayer)];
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
