/*
 * Counts match events into the one unfinished record, which the static handlers look up anew for
 * each event. Finish closes that record, after which Live no longer finds it and later events
 * count nothing. The closed record is carried over the scene change, and the stored count of
 * finished matches goes up by one.
 */
#include "game/Feedback/MatchRecord.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "game/Scripts/ItemData.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillData.h"
#include "game/Scripts/PillManager.h"

namespace {

int Side(bool byPlayer) {
    return byPlayer ? 0 : 1;
}

// The figures' place of a kind, or none.
std::optional<std::size_t> PlaceOf(const std::shared_ptr<ItemData>& kind) {
    // Its entries pair each shared kind object with its place, so a kind is known by identity, not
    // by name.
    const std::pair<std::shared_ptr<ItemData>, UsedItem> kinds[] = {
        {ItemData::DrugTest(), UsedItem::DrugTest},
        {ItemData::Hammer(), UsedItem::Hammer},
        {ItemData::Skip(), UsedItem::Skip},
        {ItemData::Vaccine(), UsedItem::Vaccine},
        {ItemData::CopyCat(), UsedItem::CopyCat}};
    for (const auto& [data, used] : kinds) {
        // The null check keeps a missing kind from matching an entry that is itself null.
        if (kind && data == kind)
            return static_cast<std::size_t>(used);
    }
    return std::nullopt;
}

}  // namespace

void MatchRecord::Awake() {
    for (const auto& other : engine::FindObjectsOfType<MatchRecord>(true)) {
        if (other.TryGet() != this)
            engine::Destroy(other->gameObject());
    }
    // Copied now, so a setting changed during the match does not alter what the record reports.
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

void MatchRecord::Listen(MatchEvents& events) {
    events.On<RoundStateChanged>([](const RoundStateChanged& change) {
        // Each entry into set-up is one round, so the first set-up makes the count 1.
        if (change.state != RoundStates::SetUp)
            return;
        if (const auto record = Live())
            ++record->_figures.rounds;
    });
    events.On<CandySwallowed>([](const CandySwallowed& swallow) {
        const auto record = Live();
        if (!record)
            return;
        MatchFigures& figures = record->_figures;
        const int side = Side(swallow.byPlayer);
        ++figures.swallowed[side];
        if (swallow.candy && swallow.candy->IsKillerPill()) {
            ++figures.killersSwallowed[side];
            // The candy leaves the table once its effect has played.
            const auto pills = PillManager::Existing();
            // The swallowed candy is still counted here, so a size of 1 means that it was the
            // last.
            if (pills && pills->CurrentPills().size() == 1)
                ++figures.lastCandyKillers[side];
        }
    });
    events.On<ItemUsed>([](const ItemUsed& use) {
        const auto record = Live();
        if (!record)
            return;
        MatchFigures& figures = record->_figures;
        const int side = Side(use.isPlayer);
        ++figures.itemsUsed[side];
        // A kind outside the table still counts in the side's total, just not by kind.
        if (const auto place = PlaceOf(use.kind))
            ++figures.usesByKind[*place][side];
        if (use.kind == ItemData::Hammer() && use.candy && use.candy->IsKillerPill())
            ++figures.smashedKillers[side];
    });
    events.On<ItemWorked>([](const ItemWorked& work) {
        if (const auto record = Live(); record && work.kind == ItemData::DrugTest() && work.killer)
            ++record->_figures.testsFoundKiller[Side(work.isPlayer)];
    });
    events.On<VaccineCancelled>([](const VaccineCancelled& cancel) {
        // Only a cancelled fall counts: a change of -1 does, a cancelled rise of 1 does not.
        if (const auto record = Live(); record && cancel.change < 0)
            ++record->_figures.vaccineBlockedDrops[Side(cancel.isPlayer)];
    });
    events.On<LastDeath>([](const LastDeath& death) {
        // The event names the side that died, so the player won when it is not the player's; a
        // missing candy gives an empty name.
        Finish(!death.isPlayer, death.ending, death.candy ? death.candy->pillName : "");
    });
}

void MatchRecord::Finish(bool playerWon, MatchEnding ending, const std::string& candyName) {
    const auto record = Live();
    if (!record)
        return;
    // From here Live skips this record, so a second death in the same match finds none and cannot
    // change the result or the count.
    record->_finished = true;
    record->_playerWon = playerWon;
    record->_ending = ending;
    // The name is kept only when a killer candy ended the match, even if the event carried a candy
    // for another ending.
    record->_candyName = ending == MatchEnding::KillerCandy ? candyName : std::string();
    engine::DontDestroyOnLoad(record->gameObject());
    const int finished = MatchesFinished();
    // At the largest int the count stays put, since adding one would overflow.
    engine::Settings().SetInt(kMatchesFinishedKey,
                              finished < std::numeric_limits<int>::max() ? finished + 1 : finished);
}

int MatchRecord::MatchesFinished() {
    // A hand-edited store may hold anything: a negative count is no count.
    return std::max(0, engine::Settings().GetInt(kMatchesFinishedKey, 0));
}
