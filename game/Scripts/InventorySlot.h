#pragma once
// One resting place for a held item, somewhere under its unit's object.
#include "engine/Engine.h"

class Item;

class InventorySlot : public engine::Component {
  public:
    void Read(engine::Fields& fields) override;
    void Start() override;

    // None when empty, and when its item has been destroyed.
    engine::Ref<Item> AssignedItem() const { return _assignedItem; }

    void AssignItem(const engine::Ref<Item>& item);
    void RemoveItem(const engine::Ref<Item>& item);

  private:
    engine::Ref<Item> _assignedItem;
    engine::Ref<engine::Transform> _spawnPosition;
};
