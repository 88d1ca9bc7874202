#pragma once
// The world's live components by class and by frame phase, kept as components come and go, so
// a find or a frame phase looks only at the components it is about, with no cast per component.
//
// Every concrete class gets a kind when its first component joins the world. A kind lists its
// live components in world order (the order of their objects in the world, then their order on
// the object) and learns once, by one cast, whether its components are of a class asked about.
// The phase lists hold the components that have work in FixedUpdate, Update and LateUpdate now:
// enabled and started, on an active object. A component joins and leaves them as it changes,
// in world order, also while a phase runs (one that joins after the component being called
// is called in that same phase). One whose class leaves a hook as it is drops out of that
// list the first time the hook runs, for good.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/ClassSlot.h"

namespace engine {

class Component;

// The frame phases with per-component hooks, as bits of Component's missing hooks.
enum class PhaseHook : std::uint8_t { FixedUpdate = 1, Update = 2, LateUpdate = 4 };

class ComponentKind {
  public:
    // Whether components of this kind are T: found by a cast on `sample` (one of them) the
    // first time, remembered after.
    template <class T>
    bool Is(const Component& sample) {
        const auto slot = static_cast<std::size_t>(ClassSlot<T>());
        if (slot >= answers_.size())
            answers_.resize(slot + 1, Answer::Unknown);
        if (answers_[slot] == Answer::Unknown) {
            if constexpr (std::is_base_of_v<T, Component>) {
                answers_[slot] = Answer::Yes;  // every component is one
            } else {
                answers_[slot] = dynamic_cast<const T*>(&sample) ? Answer::Yes : Answer::No;
            }
        }
        return answers_[slot] == Answer::Yes;
    }
    // Whether the answer for T is known yet.
    template <class T>
    bool Knows() const {
        const auto slot = static_cast<std::size_t>(ClassSlot<T>());
        return slot < answers_.size() && answers_[slot] != Answer::Unknown;
    }
    // The known answer (false while unknown).
    template <class T>
    bool KnownToBe() const {
        const auto slot = static_cast<std::size_t>(ClassSlot<T>());
        return slot < answers_.size() && answers_[slot] == Answer::Yes;
    }

    const std::vector<Component*>& members() const { return members_; }

  private:
    friend class ComponentIndex;
    enum class Answer : std::uint8_t { Unknown, Yes, No };
    std::vector<Answer> answers_;
    std::vector<Component*> members_;  // in world order
};

// The component as a T, once its kind says it is one.
template <class T>
T* CastKnown(Component* component) {
    if constexpr (std::is_base_of_v<Component, T>) {
        return static_cast<T*>(component);
    } else {
        return dynamic_cast<T*>(component);  // an interface beside Component
    }
}

class ComponentIndex {
  public:
    ComponentIndex() = default;
    ComponentIndex(const ComponentIndex&) = delete;
    ComponentIndex& operator=(const ComponentIndex&) = delete;

    // The component's object has its place in the world; the component takes the next place.
    void Add(Component& component);
    void Remove(Component& component);

    // The kinds whose components are T.
    template <class T>
    const std::vector<ComponentKind*>& KindsOf();

    // A component's enabled, started or active state may have changed: it joins or leaves the
    // phase lists.
    void Refresh(Component& component);

    // The components of a phase, in world order; null entries are components that left while
    // the phase ran. `cursor` is where the caller walks the list: joiners before it move it on.
    const std::vector<Component*>& BeginPhase(PhaseHook hook, std::size_t& cursor);
    // The component just called lacks the hook: it leaves the phase.
    void LacksHook(PhaseHook hook, std::size_t at);
    // Drops the gaps left by components that left.
    void EndPhase(PhaseHook hook);

    // World order of two components.
    static bool Before(const Component& a, const Component& b);

  private:
    struct Query {
        std::vector<ComponentKind*> kinds;
        std::vector<ComponentKind*> undecided;  // empty when last asked: no sample to cast
        std::size_t examined = 0;               // of kinds_
    };
    static std::size_t PhaseIndex(PhaseHook hook);
    static void InsertInOrder(std::vector<Component*>& list, Component& component);
    static void EraseFrom(std::vector<Component*>& list, const Component& component, bool leaveGap);
    static bool Runnable(const Component& component);
    void Join(std::size_t phase, Component& component);
    void Leave(std::size_t phase, const Component& component);

    std::unordered_map<const std::type_info*, std::unique_ptr<ComponentKind>> kindByType_;
    std::vector<ComponentKind*> kinds_;  // in the order they appeared
    std::vector<Query> queries_;         // by class slot
    std::vector<Component*> phases_[3];
    std::vector<std::size_t*> cursors_[3];  // of the walks of each phase under way
    bool gaps_[3] = {false, false, false};  // components left the list while its phase ran
    std::uint64_t componentOrder_ = 0;
};

template <class T>
const std::vector<ComponentKind*>& ComponentIndex::KindsOf() {
    const auto slot = static_cast<std::size_t>(ClassSlot<T>());
    if (slot >= queries_.size())
        queries_.resize(slot + 1);
    Query& query = queries_[slot];
    const auto decide = [&query](ComponentKind* kind) {
        if (!kind->template Knows<T>()) {
            if (kind->members_.empty()) {
                query.undecided.push_back(kind);
                return;
            }
            kind->template Is<T>(*kind->members_.front());
        }
        if (kind->template KnownToBe<T>())
            query.kinds.push_back(kind);
    };
    if (!query.undecided.empty()) {
        auto waiting = std::move(query.undecided);
        query.undecided.clear();
        for (ComponentKind* kind : waiting)
            decide(kind);
    }
    for (; query.examined < kinds_.size(); ++query.examined)
        decide(kinds_[query.examined]);
    return query.kinds;
}

}  // namespace engine
