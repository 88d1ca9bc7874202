/*
 * Checks a match by comparing what the world shows now with what the last call remembered, and
 * gives the first broken rule as a sentence. Check reads the new log lines first, in a match or
 * not, then makes sure it has the three managers, and goes through swallows, items and progress in
 * that order. The log pass counts item uses, which the item pass of the same call sets against the
 * items that have gone from the units. A change that comes and goes between two calls is not seen,
 * so calls belong after each frame.
 */
#include "app/MatchInvariants.h"

#include <algorithm>

#include "engine/Engine.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"

namespace app {

namespace {

template <class T>
bool Contains(const std::vector<engine::Ref<T>>& list, const engine::Ref<T>& entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
}

// Keeps the order and drops refs that test false, so an empty entry is not counted as an item.
template <class T>
std::vector<engine::Ref<T>> Alive(const std::vector<engine::Ref<T>>& list) {
    std::vector<engine::Ref<T>> alive;
    for (const auto& entry : list) {
        if (entry)
            alive.push_back(entry);
    }
    return alive;
}

// The prefix is looked for at the very start only, so a line that mentions it further on is not
// taken for a use.
bool IsUseLine(const std::string& text) {
    // "使用" and the item's name; its end is logged as "使用道具结束".
    return text.rfind("使用", 0) == 0 && text != "使用道具结束";
}

}  // namespace

MatchInvariants::MatchInvariants(engine::Runtime& runtime) : runtime_(runtime) {}

// Forgets the match but not logWritten_: the log runs on from match to match, and counting from
// zero would read old lines as new. The stall clock starts from now, so time spent outside a match
// does not count.
void MatchInvariants::Reset() {
    rounds_ = {};
    pills_ = {};
    units_ = {};
    swallows_.clear();
    lastHeld_.clear();
    lastOptions_.clear();
    lastProgress_.clear();
    usesBegun_ = 0;
    progressAt_ = runtime_.time().unscaledTime;
}

std::optional<std::string> MatchInvariants::Check() {
    if (auto fault = CheckLog())
        return fault;
    // One manager ref that tests false is enough to start over, so nothing remembered from one
    // match is compared with the next. Uses that CheckLog counted in this call are dropped too, as
    // there is no earlier list of held items to set them against.
    if (!rounds_ || !pills_ || !units_) {
        Reset();
        auto& world = runtime_.world();
        rounds_ = world.FindObjectOfType<RoundManager>();
        pills_ = world.FindObjectOfType<PillManager>();
        units_ = world.FindObjectOfType<UnitManager>();
        // Both units are needed as well, because the checks below dereference them without a test.
        // The second Reset drops a partial find, so the next call searches again.
        if (!rounds_ || !pills_ || !units_ || !units_->PlayerUnit() || !units_->EnemyUnit()) {
            Reset();
            return std::nullopt;  // not in a match
        }
    }
    if (auto fault = CheckSwallows())
        return fault;
    if (auto fault = CheckItems())
        return fault;
    return CheckProgress();
}

std::optional<std::string> MatchInvariants::CheckLog() {
    // The log keeps a bounded history; the counts say how many lines are new since the last
    // check, and those are the latest ones kept.
    const engine::LogConsole& log = runtime_.log();
    const std::uint64_t written = log.Written(engine::LogLevel::Info) +
                                  log.Written(engine::LogLevel::Warning) +
                                  log.Written(engine::LogLevel::Error);
    const auto& lines = log.Lines();
    // With 130 lines written at the last check, 135 now and 100 kept, fresh is 5 and the loop
    // starts at index 95. When more were written than are kept, the loop starts at index 0 and the
    // lines already dropped go unread.
    const std::size_t fresh =
        static_cast<std::size_t>(std::min<std::uint64_t>(written - logWritten_, lines.size()));
    // Moved on before the loop, which may return early, so the next call does not report the same
    // error line again.
    logWritten_ = written;
    for (std::size_t i = lines.size() - fresh; i < lines.size(); ++i) {
        const engine::LogLine& line = lines[i];
        if (line.level == engine::LogLevel::Error)
            return "an error line was written: " + line.text;
        if (line.level == engine::LogLevel::Info && IsUseLine(line.text))
            ++usesBegun_;
    }
    return std::nullopt;
}

std::optional<std::string> MatchInvariants::CheckSwallows() {
    const auto& onTable = pills_->CurrentPills();
    std::vector<engine::Ref<Pill>> chosen;
    for (const auto& pill : onTable) {
        if (pill && pill->IsChosen())
            chosen.push_back(pill);
    }
    if (chosen.size() > 1)
        return std::to_string(chosen.size()) + " candies are being swallowed at once";

    const RoundStates state = rounds_->CurrentState();
    for (const auto& pill : chosen) {
        // A candy can stay chosen over several frames but is recorded once, with the side whose
        // turn it was when first seen, because the state will have moved on by the time the candy
        // is gone. Any state but PlayersTurn counts as the enemy's.
        const bool known = std::any_of(swallows_.begin(), swallows_.end(),
                                       [&](const Swallow& s) { return s.pill == pill; });
        if (!known)
            swallows_.push_back({pill, state == RoundStates::PlayersTurn});
    }
    // A candy that has left the table hands the turn to the other side, or ends the round.
    for (auto it = swallows_.begin(); it != swallows_.end();) {
        if (Contains(onTable, it->pill)) {
            ++it;
            continue;
        }
        // A player's candy gone with three left must leave the state at EnemysTurn; the last candy
        // gone must leave OfferItems, whoever swallowed it.
        const bool tableEmpty = onTable.empty();
        const RoundStates expected = tableEmpty     ? RoundStates::OfferItems
                                     : it->byPlayer ? RoundStates::EnemysTurn
                                                    : RoundStates::PlayersTurn;
        if (state != expected) {
            return std::string("after the ") + (it->byPlayer ? "player's" : "enemy's") +
                   " swallow the round state is " + std::to_string(static_cast<int>(state)) +
                   ", not " + std::to_string(static_cast<int>(expected));
        }
        it = swallows_.erase(it);
    }
    return std::nullopt;
}

std::optional<std::string> MatchInvariants::CheckItems() {
    std::vector<engine::Ref<Item>> held, options;
    for (const engine::Ref<Unit>& unit : {units_->PlayerUnit(), units_->EnemyUnit()}) {
        const auto unitHeld = Alive(unit->ChosenItems());
        if (unitHeld.size() > unit->InventorySlots().size()) {
            return (unit == units_->PlayerUnit() ? std::string("the player") : "the enemy") +
                   " holds " + std::to_string(unitHeld.size()) + " items in " +
                   std::to_string(unit->InventorySlots().size()) + " slots";
        }
        // Both units' items go into one list, so an item that passes from one unit to the other
        // still counts as held.
        held.insert(held.end(), unitHeld.begin(), unitHeld.end());
        const auto unitOptions = Alive(unit->ItemOptions());
        options.insert(options.end(), unitOptions.begin(), unitOptions.end());
    }

    // Each use begins by taking the item out of its unit's held items, in the same frame.
    const std::size_t uses = usesBegun_;
    usesBegun_ = 0;
    std::size_t leftHeld = 0;
    for (const auto& item : lastHeld_) {
        if (item && !Contains(held, item))
            ++leftHeld;
    }
    // Only more uses than departures break the rule: two uses with one item gone fail, one use
    // with two gone passes.
    if (uses > leftHeld) {
        return std::to_string(uses) + " item uses began but " + std::to_string(leftHeld) +
               " held items left their units: an item was used that was not held";
    }
    // An option leaves the tray taken (held) or destroyed with its offer, never otherwise.
    for (const auto& item : lastOptions_) {
        if (item && !Contains(options, item) && !Contains(held, item))
            return "an offered item left the tray without being taken";
    }
    // Replaced only now, since both loops above need the last call's lists beside the new ones.
    lastHeld_ = std::move(held);
    lastOptions_ = std::move(options);
    return std::nullopt;
}

// The text serves twice: CheckProgress compares it with the last one to see whether anything
// moved, and quotes it when reporting a stall. A value left out of it cannot count as progress.
std::string MatchInvariants::Progress() const {
    const engine::Ref<Unit> player = units_->PlayerUnit();
    const engine::Ref<Unit> enemy = units_->EnemyUnit();
    std::size_t chosen = 0;
    for (const auto& pill : pills_->CurrentPills())
        chosen += pill && pill->IsChosen() ? 1 : 0;
    std::string what = "state " + std::to_string(static_cast<int>(rounds_->CurrentState()));
    what += ", " + std::to_string(pills_->CurrentPills().size()) + " candies (" +
            std::to_string(chosen) + " being swallowed)";
    what += ", " + std::to_string(pills_->CurrentPillContainers().size()) + " boxes";
    for (const engine::Ref<Unit>& unit : {player, enemy}) {
        what += unit == player ? "; player " : "; enemy ";
        what += std::to_string(unit->CurrentHealth()) + " health, " +
                std::to_string(unit->CurrentTolerance()) + " sweetness, " +
                std::to_string(Alive(unit->ChosenItems()).size()) + " items, " +
                std::to_string(Alive(unit->ItemOptions()).size()) + " options" +
                (unit->CurrentlyUsingItem() ? ", an item in hand" : "");
    }
    what += rounds_->AnimationPlaying() ? "; an animation playing" : "";
    return what;
}

std::optional<std::string> MatchInvariants::CheckProgress() {
    const double now = runtime_.time().unscaledTime;
    std::string progress = Progress();
    if (progress != lastProgress_) {
        lastProgress_ = std::move(progress);
        progressAt_ = now;
        return std::nullopt;
    }
    // A text that last changed at 300 s still passes at 420 s and fails just after.
    if (now - progressAt_ > kStallSeconds) {
        return "nothing has changed for " + std::to_string(static_cast<int>(kStallSeconds)) +
               " s: " + lastProgress_;
    }
    return std::nullopt;
}

}  // namespace app
