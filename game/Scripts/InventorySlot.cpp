/*
 * Registers itself with the Unit above it at start, then holds one item by parenting it to the
 * spawn transform and matching its position and rotation.
 */
#include "game/Scripts/InventorySlot.h"

#include "engine/Content.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/Unit.h"

void InventorySlot::Read(engine::Fields& fields) {
    fields.Get("_spawnPosition", _spawnPosition);
}

void InventorySlot::Start() {
    GetComponentInParent<Unit>()->AssignInventorySlot(engine::Ref<InventorySlot>(this));
}

void InventorySlot::AssignItem(const engine::Ref<Item>& item) {
    _assignedItem = item;
    engine::Transform& rest = *_spawnPosition;
    engine::Transform& moved = item->transform();
    moved.SetParent(&rest);
    moved.SetPosition(rest.position());
    moved.SetRotation(rest.rotation());
}

void InventorySlot::RemoveItem(const engine::Ref<Item>& item) {
    // A call for another item leaves the slot as it is.
    if (_assignedItem == item)
        _assignedItem = nullptr;
}
