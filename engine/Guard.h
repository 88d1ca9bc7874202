#pragma once
// The one guard around engine callbacks (component hooks, routine steps and conditions, pointer
// handlers, event listeners, host messages, animation events, start hooks): a fault inside one
// is logged as "<where>: <what went wrong>" and ends only that callback.
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/Log.h"

namespace engine {

// What a caught exception says; "unknown exception" for one that is not a std::exception.
std::string DescribeException(const std::exception_ptr& fault);

// Logs a fault caught elsewhere (a routine's frame keeps its own) in the guard's format.
void LogFault(std::string_view where, const std::exception_ptr& fault);

// Runs the callback; false when it threw. `where` is a text, or a function that makes one:
// the description is built only when something went wrong, as these run every frame.
template <class Where, class Callback>
bool Guarded(Where&& where, Callback&& callback) {
    try {
        std::forward<Callback>(callback)();
        return true;
    } catch (...) {
        if constexpr (std::is_invocable_v<Where>) {
            LogFault(std::string(where()), std::current_exception());
        } else {
            LogFault(std::string_view(where), std::current_exception());
        }
    }
    return false;
}

}  // namespace engine
