#pragma once
// What the match announces as it happens, for whatever shows it, sounds it or keeps count of
// it: the rules announce each event at the step where it happens and never know who listens.
// Announcing is synchronous: every listener has run when Announce returns, inside the rule's
// own step, so listening changes no timing. The hub lasts as long as the run; a component
// listens with itself as the owner and is dropped when it goes.
//
//   MatchEvents::Announce(CandySwallowed{...});                     // in the rules
//   MatchEvents::Current().On<CandySwallowed>(*this, [this](const CandySwallowed& swallow) {
//       ...                                                         // in Awake of a listener
//   });
//
// "by the player" and "isPlayer" say whether the unit concerned is the player's.
#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/Engine.h"
#include "engine/Signal.h"
#include "game/Scripts/RoundStates.h"

class Item;
class ItemData;
class Pill;
class PillContainer;
class PillData;
class Unit;

// How the loser lost its last health point.
enum class MatchEnding { Other, KillerCandy, Sweetness };

// The round machine entered a state: a round's set-up (round counts from 0), a turn passed
// to one side, the round's item offer, a reward offer inside the player's turn.
struct RoundStateChanged {
    RoundStates state;
    std::int32_t round;
};

// The round machine goes, with its scene: the match is over or left.
struct MatchClosed {};

// A box was opened and its candies spilled out, around `position`.
struct BoxOpened {
    engine::Ref<PillContainer> box;
    std::shared_ptr<PillData> kind;
    glm::vec3 position;
};

// A side chose a candy; it is on its way to the taker's mouth.
struct CandyChosen {
    engine::Ref<Pill> candy;
    std::shared_ptr<PillData> kind;
    engine::Ref<Unit> taker;
    bool byPlayer;
};

// The candy went down, at the taker's grab point; its effect follows.
struct CandySwallowed {
    engine::Ref<Pill> candy;
    std::shared_ptr<PillData> kind;
    engine::Ref<Unit> taker;
    bool byPlayer;
    glm::vec3 position;
};

// A health change asked for `requested` points and went from `before` to `after` (equal when
// the unit was already full). Not announced for the last death, which LastDeath tells.
struct HealthChanged {
    engine::Ref<Unit> unit;
    bool isPlayer;
    std::int32_t before;
    std::int32_t after;
    std::int32_t requested;
};

// A candy moved the sweetness meter from `before` to `after` (equal when it was full).
struct SweetnessChanged {
    engine::Ref<Unit> unit;
    bool isPlayer;
    std::int32_t before;
    std::int32_t after;
};

// The unit's vaccine cancelled a change of its sweetness meter, by `change`.
struct VaccineCancelled {
    engine::Ref<Unit> unit;
    bool isPlayer;
    std::int32_t change;
};

// The meter ran out; the health point it costs follows.
struct SweetnessRanOut {
    engine::Ref<Unit> unit;
    bool isPlayer;
};

// The loss of the last health point begins: `unit` loses the match.
struct LastDeath {
    engine::Ref<Unit> unit;
    bool isPlayer;
    MatchEnding ending;
    const PillData* candy;  // the killer candy's kind, for MatchEnding::KillerCandy
};

// A unit's tray opened with its options (none when it holds all it can); `reward` for the
// player's extra offer inside its turn.
struct OfferOpened {
    engine::Ref<Unit> unit;
    bool isPlayer;
    bool reward;
    glm::vec3 position;
};

// The unit took an option of its open offer.
struct OptionTaken {
    engine::Ref<Unit> unit;
    engine::Ref<Item> item;
    bool isPlayer;
    glm::vec3 position;
};

// The unit's tray closed: its picks are made, or it had nothing to pick.
struct OfferClosed {
    engine::Ref<Unit> unit;
    bool isPlayer;
};

// A two-step item (drug test, hammer, copy-cat) was taken up and waits for its target.
struct ItemTakenUp {
    engine::Ref<Unit> unit;
    engine::Ref<Item> item;
    std::shared_ptr<ItemData> kind;
    bool isPlayer;
};

// The item taken up went back to its unit's slots unused.
struct ItemPutBack {
    engine::Ref<Unit> unit;
    engine::Ref<Item> item;
    bool isPlayer;
};

// An item's use began: a one-step item (skip, vaccine) at once, a two-step one once aimed at
// its target candy or, for the copy-cat, at the item it copies.
struct ItemUsed {
    engine::Ref<Unit> unit;
    engine::Ref<Item> item;
    std::shared_ptr<ItemData> kind;
    bool isPlayer;
    glm::vec3 position;        // where the item is
    engine::Ref<Pill> candy;   // the drug test's or the hammer's target
    engine::Ref<Item> copied;  // the copy-cat's target
};

// The item's use animation reached its moment, just before the item goes: the skip has passed
// the turn, the vaccine protects, the hammer strikes, the copy-cat's copy is made, the drug
// test tells its verdict (`verdictShown` when the player sees it: the player's own test).
struct ItemWorked {
    engine::Ref<Unit> unit;
    engine::Ref<Item> item;
    std::shared_ptr<ItemData> kind;
    bool isPlayer;
    glm::vec3 position;
    engine::Ref<Pill> candy;
    bool verdictShown;
    bool killer;  // the tested candy's verdict
};

class MatchEvents {
  public:
    template <class Event>
    using Listener = std::function<void(const Event&)>;

    // The run's hub.
    static MatchEvents& Current() { return engine::RunValue<MatchEvents>(); }
    static MatchEvents& Of(engine::Runtime& runtime) { return runtime.values().Get<MatchEvents>(); }

    template <class Event>
    static void Announce(const Event& event) {
        Current().SignalOf<Event>().Emit(event);
    }

    // For the whole run.
    template <class Event>
    void On(Listener<Event> listener) {
        SignalOf<Event>().Listen(std::move(listener));
    }
    // For as long as `owner` lives.
    template <class Event>
    void On(const engine::Object& owner, Listener<Event> listener) {
        SignalOf<Event>().Listen(owner, std::move(listener));
    }

    template <class Event>
    engine::Signal<Event>& SignalOf() {
        return std::get<engine::Signal<Event>>(_signals);
    }

  private:
    std::tuple<
        engine::Signal<RoundStateChanged>, engine::Signal<MatchClosed>, engine::Signal<BoxOpened>,
        engine::Signal<CandyChosen>, engine::Signal<CandySwallowed>, engine::Signal<HealthChanged>,
        engine::Signal<SweetnessChanged>, engine::Signal<VaccineCancelled>,
        engine::Signal<SweetnessRanOut>, engine::Signal<LastDeath>, engine::Signal<OfferOpened>,
        engine::Signal<OptionTaken>, engine::Signal<OfferClosed>, engine::Signal<ItemTakenUp>,
        engine::Signal<ItemPutBack>, engine::Signal<ItemUsed>, engine::Signal<ItemWorked>>
        _signals;
};
