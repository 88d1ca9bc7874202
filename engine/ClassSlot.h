#pragma once
// A small number per class asked about, for tables indexed by class (the world's finds, the
// runtime's services and run values).
namespace engine {

int NewClassSlot();
template <class T>
int ClassSlot() {
    static const int slot = NewClassSlot();
    return slot;
}

}  // namespace engine
