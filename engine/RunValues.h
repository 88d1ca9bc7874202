#pragma once
// Values that last as long as the run, one of each type, made on first use: what outlives every
// scene load without being a scene object (a switch the command line sets for the run, a hub of
// announcements the scenes' components listen to).
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/ClassSlot.h"

namespace engine {

class RunValues {
  public:
    RunValues() = default;
    RunValues(const RunValues&) = delete;
    RunValues& operator=(const RunValues&) = delete;

    // The run's T, default-made the first time it is asked for.
    template <class T>
    T& Get() {
        std::shared_ptr<void>& value = SlotOf<T>();
        if (!value)
            value = std::make_shared<T>();
        return *static_cast<T*>(value.get());
    }
    // The run's T, or nullptr while nothing has made it.
    template <class T>
    T* Find() const {
        const auto slot = static_cast<std::size_t>(ClassSlot<T>());
        return slot < values_.size() ? static_cast<T*>(values_[slot].get()) : nullptr;
    }

  private:
    template <class T>
    std::shared_ptr<void>& SlotOf() {
        const auto slot = static_cast<std::size_t>(ClassSlot<T>());
        if (slot >= values_.size())
            values_.resize(slot + 1);
        return values_[slot];
    }

    std::vector<std::shared_ptr<void>> values_;  // by class slot; the shared_ptr keeps T's delete
};

}  // namespace engine
