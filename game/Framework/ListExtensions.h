#pragma once
// The game's one way to pick a random element of a list.
#include <cstddef>
#include <vector>

#include "engine/Random.h"

namespace Framework::ListExtensions {

// A uniformly drawn element, or T{} (none for references) when the list is missing or empty.
// Draws from the engine's shared generator; the list is left as it is.
template <class T>
T ChooseRandom(const std::vector<T>* list) {
    if (list == nullptr || list->empty())
        return T{};
    const int index = engine::Random::Range(0, static_cast<int>(list->size()));
    return (*list)[static_cast<std::size_t>(index)];
}

template <class T>
T ChooseRandom(const std::vector<T>& list) {
    return ChooseRandom(&list);
}

}  // namespace Framework::ListExtensions
