#pragma once
// A typed announcement that the code which emits it makes without knowing who listens, as a
// button's click: the listeners run at once, inside Emit, in the order they were added. A
// listener added or forgotten while an emit runs counts from the next one. A listener given an
// owner goes with it: once the owner is destroyed it is never called again, so a component that
// listens needs no goodbye. A listener that throws is logged and the rest still run.
//
//   engine::Signal<int> scored;
//   scored.Listen(*this, [](int points) { ... });  // while this component lives
//   scored.Emit(3);
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Guard.h"
#include "engine/Object.h"

namespace engine {

template <class... Args>
class Signal {
  public:
    using ListenerId = std::uint64_t;
    using Listener = std::function<void(const Args&...)>;

    // For the signal's whole life.
    ListenerId Listen(Listener listener) { return Add(nullptr, std::move(listener)); }
    // For as long as `owner` lives.
    ListenerId Listen(const Object& owner, Listener listener) {
        return Add(owner.control(), std::move(listener));
    }
    // False when no listener has this id.
    bool Forget(ListenerId id) {
        return std::erase_if(listeners_, [id](const auto& entry) { return entry->id == id; }) > 0;
    }

    void Emit(const Args&... args) {
        // A copy: what the listeners add or forget counts from the next emit.
        const std::vector<std::shared_ptr<const Entry>> listeners = listeners_;
        for (const auto& entry : listeners) {
            if (!entry->Alive() || !entry->call)
                continue;
            Guarded("signal listener", [&] { entry->call(args...); });
        }
        std::erase_if(listeners_, [](const auto& entry) { return !entry->Alive(); });
    }

    // The listeners that would run now.
    std::size_t listenerCount() const {
        std::size_t count = 0;
        for (const auto& entry : listeners_)
            count += entry->Alive() ? 1 : 0;
        return count;
    }

  private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<ObjectControl> owner;  // none for the signal's whole life
        bool owned;
        Listener call;
        bool Alive() const { return !owned || owner->object != nullptr; }
    };

    ListenerId Add(std::shared_ptr<ObjectControl> owner, Listener listener) {
        // The listeners of owners that are gone leave here too, for a signal seldom emitted.
        std::erase_if(listeners_, [](const auto& entry) { return !entry->Alive(); });
        const ListenerId id = nextId_++;
        const bool owned = owner != nullptr;
        listeners_.push_back(
            std::make_shared<const Entry>(Entry{id, std::move(owner), owned, std::move(listener)}));
        return id;
    }

    std::vector<std::shared_ptr<const Entry>> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace engine
