#pragma once
// Checked references to scene objects and components. A destroyed object counts as none;
// using none throws MissingReference, which the engine catches at the edge of every callback
// and routine step, logs, and so abandons only that callback or routine.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/Object.h"
#include "engine/TypeName.h"

namespace engine {

class MissingReference : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowMissingReference(const ObjectControl* control, const std::string& type);

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : control_(object ? object->control() : nullptr), ptr_(object) {}
    Ref(T& object) : Ref(&object) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : control_(other.control_), ptr_(other ? other.ptr_ : nullptr) {}

    explicit operator bool() const { return ptr_ != nullptr && control_->object != nullptr; }

    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    // The object, or MissingReference when it is none.
    T* Get() const {
        if (!*this)
            ThrowMissingReference(control_.get(), ShortTypeName<T>());
        return ptr_;
    }
    // The object, or nullptr: for code that tests before it uses.
    T* TryGet() const { return *this ? ptr_ : nullptr; }

    // Identity; all none references (never set, or destroyed) are equal to each other.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        const bool a = static_cast<bool>(*this), b = static_cast<bool>(other);
        if (!a || !b)
            return a == b;
        return control_ == other.control_;
    }
    bool operator==(std::nullptr_t) const { return !*this; }
    bool operator==(const T* other) const { return other ? TryGet() == other : !*this; }

    // Identity that ignores liveness, for keys in maps of objects.
    const ObjectControl* Identity() const { return control_.get(); }

  private:
    template <class U>
    friend class Ref;
    std::shared_ptr<ObjectControl> control_;
    T* ptr_ = nullptr;
};

// A reference to a component type from a reference to another, checked at run time.
template <class T, class U>
Ref<T> DynamicRef(const Ref<U>& from) {
    return Ref<T>(dynamic_cast<T*>(from.TryGet()));
}

}  // namespace engine
