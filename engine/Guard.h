#pragma once
// Runs one engine callback; a fault inside it is logged and ends only that callback.
#include <exception>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace engine {

template <class F>
bool Guarded(std::string_view context, F&& callback) {
    try {
        callback();
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string(context) + ": " + e.what());
    } catch (...) {
        Log::Error(std::string(context) + ": unknown exception");
    }
    return false;
}

}  // namespace engine
