/*
 * Gives each component its place in world order and keeps the per-class and per-phase lists sorted
 * by it. Adding a component files it under its concrete class, then a refresh puts it in the phase
 * lists if it can run; removal undoes both. While a phase is being walked, departures leave null
 * entries and arrivals shift the walkers' cursors, so positions stay valid until the last walk
 * ends and the list is compacted.
 */
#include "engine/ComponentIndex.h"

#include <algorithm>
#include <atomic>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace engine {

// Slots count up from 0 across the whole process, so every index shares the same numbering; the
// atomic keeps two threads from drawing the same slot.
int NewClassSlot() {
    static std::atomic<int> next{0};
    return next++;
}

bool ComponentIndex::Before(const Component& a, const Component& b) {
    const auto objectA = a.gameObject_->order_, objectB = b.gameObject_->order_;
    return objectA != objectB ? objectA < objectB : a.order_ < b.order_;
}

std::size_t ComponentIndex::PhaseIndex(PhaseHook hook) {
    switch (hook) {
        case PhaseHook::FixedUpdate:
            return 0;
        case PhaseHook::Update:
            return 1;
        case PhaseHook::LateUpdate:
            return 2;
    }
    return 0;
}

void ComponentIndex::InsertInOrder(std::vector<Component*>& list, Component& component) {
    // Mostly a newer object than any in the list: it goes at the end.
    if (list.empty() || Before(*list.back(), component)) {
        list.push_back(&component);
        return;
    }
    const auto at =
        std::upper_bound(list.begin(), list.end(), &component,
                         [](const Component* a, const Component* b) { return Before(*a, *b); });
    list.insert(at, &component);
}

void ComponentIndex::EraseFrom(std::vector<Component*>& list, const Component& component,
                               bool leaveGap) {
    // The null entries rule out a binary search here, since the comparison dereferences both
    // sides.
    if (leaveGap) {
        // A phase is walking the list by position: the place stays, empty.
        const auto it = std::find(list.begin(), list.end(), &component);
        if (it != list.end())
            *it = nullptr;
        return;
    }
    const auto at =
        std::lower_bound(list.begin(), list.end(), &component,
                         [](const Component* a, const Component* b) { return Before(*a, *b); });
    if (at != list.end() && *at == &component)
        list.erase(at);
}

bool ComponentIndex::Runnable(const Component& component) {
    return component.indexed_ && component.enabled_ && component.started_ &&
           component.gameObject_->activeInHierarchy();
}

void ComponentIndex::Join(std::size_t phase, Component& component) {
    auto& list = phases_[phase];
    std::size_t at = list.size();
    // With [A, null, C], B lands at position 1, right after A and before the gap.
    if (gaps_[phase]) {
        // Gaps cannot be compared: it goes after the last component before it.
        at = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] && Before(*list[i], component))
                at = i + 1;
        }
    } else if (!list.empty() && !Before(*list.back(), component)) {
        at = static_cast<std::size_t>(std::upper_bound(list.begin(), list.end(), &component,
                                                       [](const Component* a, const Component* b) {
                                                           return Before(*a, *b);
                                                       }) -
                                      list.begin());
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), &component);
    // A walk under way stays on the component it is at: one that joins before it waits for the
    // next phase, one after it is called in this one.
    for (std::size_t* cursor : cursors_[phase]) {
        // Walking [A, C, E] at C (cursor 1), B inserted at 1 pushes C to 2, so the cursor becomes
        // 2 and C is not called twice. D inserted at 2 instead leaves the cursor alone and is
        // reached next.
        if (at <= *cursor)
            ++*cursor;
    }
}

void ComponentIndex::Leave(std::size_t phase, const Component& component) {
    const bool walked = !cursors_[phase].empty();
    EraseFrom(phases_[phase], component, walked);
    gaps_[phase] = gaps_[phase] || walked;
}

void ComponentIndex::Refresh(Component& component) {
    const bool runnable = Runnable(component);
    // Comparing with the stored state means repeated refreshes neither insert a component twice
    // nor remove it twice.
    if (runnable == component.runnable_)
        return;
    component.runnable_ = runnable;
    for (std::size_t phase = 0; phase < 3; ++phase) {
        // Bits 1, 2 and 4 of PhaseHook match phases 0, 1 and 2 of PhaseIndex.
        if (component.missingHooks_ & (1u << phase))
            continue;  // never in that list again
        if (runnable) {
            Join(phase, component);
        } else {
            Leave(phase, component);
        }
    }
}

// The cursor's address is kept, so it must outlive the matching EndPhase. Joins can reallocate the
// list, so walk it by position, not by iterator.
const std::vector<Component*>& ComponentIndex::BeginPhase(PhaseHook hook, std::size_t& cursor) {
    const std::size_t phase = PhaseIndex(hook);
    cursors_[phase].push_back(&cursor);
    return phases_[phase];
}

// Call it only during a walk of that phase: EndPhase is what clears the null, and the searches
// outside a walk expect none.
void ComponentIndex::LacksHook(PhaseHook hook, std::size_t at) {
    const std::size_t phase = PhaseIndex(hook);
    phases_[phase][at] = nullptr;
    gaps_[phase] = true;
}

void ComponentIndex::EndPhase(PhaseHook hook) {
    const std::size_t phase = PhaseIndex(hook);
    // Walks of one phase must end in the reverse order of their start. Compacting waits for the
    // outermost, whose position would otherwise shift.
    cursors_[phase].pop_back();
    if (cursors_[phase].empty() && gaps_[phase]) {
        std::erase(phases_[phase], nullptr);
        gaps_[phase] = false;
    }
}

void ComponentIndex::Add(Component& component) {
    if (component.indexed_)
        return;
    const std::type_info& type = typeid(component);
    auto& kind = kindByType_[&type];
    if (!kind) {
        kind = std::make_unique<ComponentKind>();
        kinds_.push_back(kind.get());
    }
    component.kind_ = kind.get();
    // The order must be set before the insertions below, which sort by it. A component added again
    // gets a new, later place.
    component.order_ = ++componentOrder_;
    component.indexed_ = true;
    InsertInOrder(kind->members_, component);
    Refresh(component);
}

void ComponentIndex::Remove(Component& component) {
    if (!component.indexed_)
        return;
    // Cleared first, so that Refresh finds the component not runnable and takes it out of the
    // phase lists. Its object must still be there, as the searches read its order.
    component.indexed_ = false;
    EraseFrom(component.kind_->members_, component, false);
    Refresh(component);
}

}  // namespace engine
