/*
 * Keeps live components sorted in world order, in one list per concrete class and one per frame
 * phase. Add puts a component in its class list at once, but for the phases only among the
 * newcomers; BeginPhase merges those when no phase is running. While a phase runs the phase lists
 * must keep their positions, so Remove leaves null entries there, and EndPhase sweeps them out.
 */
#include "engine/ComponentIndex.h"

#include <algorithm>
#include <atomic>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace engine {

// Each call gives the next number, from 0; the atomic counter keeps them distinct across threads.
int NewClassSlot() {
    static std::atomic<int> next{0};
    return next++;
}

// Object order comes first: component 9 on object 3 goes before component 2 on object 4.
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
    if (leaveGap) {
        // A phase is walking the list by position: the place stays, empty.
        const auto it = std::find(list.begin(), list.end(), &component);
        if (it != list.end())
            *it = nullptr;
        return;
    }
    // The binary search needs a list without null entries and a component whose orders have not
    // changed since it was inserted.
    const auto at =
        std::lower_bound(list.begin(), list.end(), &component,
                         [](const Component* a, const Component* b) { return Before(*a, *b); });
    if (at != list.end() && *at == &component)
        list.erase(at);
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
    // The order has to be set before InsertInOrder compares it.
    component.order_ = ++componentOrder_;
    component.indexed_ = true;
    InsertInOrder(kind->members_, component);
    newcomers_.push_back(&component);
}

void ComponentIndex::Remove(Component& component) {
    if (!component.indexed_)
        return;
    component.indexed_ = false;
    EraseFrom(component.kind_->members_, component, false);
    if (const auto it = std::find(newcomers_.begin(), newcomers_.end(), &component);
        it != newcomers_.end()) {
        newcomers_.erase(it);
        return;  // never reached the phase lists
    }
    gaps_ = gaps_ || runningPhases_ > 0;
    for (auto& list : phases_)
        EraseFrom(list, component, runningPhases_ > 0);
}

void ComponentIndex::MergeNewcomers() {
    if (newcomers_.empty())
        return;
    std::sort(newcomers_.begin(), newcomers_.end(),
              [](const Component* a, const Component* b) { return Before(*a, *b); });
    for (std::size_t i = 0; i < 3; ++i) {
        auto& list = phases_[i];
        const auto middle = static_cast<std::ptrdiff_t>(list.size());
        list.insert(list.end(), newcomers_.begin(), newcomers_.end());
        const auto first = list.begin() + middle;
        // Newcomers that all follow the old tail need no merge. With old orders 1, 2, 5 and
        // newcomers 3, 7, the 5 does not go before the 3, so the two sorted runs are merged into
        // 1, 2, 3, 5, 7.
        if (middle > 0 && !Before(**(first - 1), **first))
            std::inplace_merge(
                list.begin(), first, list.end(),
                [](const Component* a, const Component* b) { return Before(*a, *b); });
    }
    newcomers_.clear();
}

std::vector<Component*>& ComponentIndex::BeginPhase(PhaseHook hook) {
    if (runningPhases_ == 0)
        MergeNewcomers();
    ++runningPhases_;
    return phases_[PhaseIndex(hook)];
}

void ComponentIndex::EndPhase(PhaseHook hook) {
    --runningPhases_;
    const auto bit = static_cast<std::uint8_t>(hook);
    // A component takes itself out here: its inherited hook set the bit when the phase called it.
    std::erase_if(phases_[PhaseIndex(hook)], [bit](const Component* component) {
        return component == nullptr || (component->missingHooks_ & bit) != 0;
    });
    // Other phase lists may hold gaps too, but an outer phase may still be walking one, so they
    // are swept when the last phase ends.
    if (gaps_ && runningPhases_ == 0) {
        for (auto& list : phases_)
            std::erase(list, nullptr);
        gaps_ = false;
    }
}

}  // namespace engine
