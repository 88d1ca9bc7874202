#pragma once
// One item on the table, owned by one unit: laid out as an option, then held in a slot until
// it is used.
#include <memory>

#include "engine/Engine.h"
#include "engine/input/PointerHandlers.h"

class ItemData;
class Pill;
class Unit;

class Item : public engine::Component,
             public engine::PointerExitHandler,
             public engine::PointerUpHandler {
  public:
    bool isExit = false;

    void Read(engine::Fields& fields) override;
    void OnPointerExit() override;
    void OnPointerUp() override;
    // StartEatAnimation and EndEatAnimation by name, for the item's animation.
    void RegisterHooks(engine::HookTable& hooks) override;

    const std::shared_ptr<ItemData>& AssignedItemData() const { return _assignedItemData; }
    engine::Ref<Unit> AssignedUnit() const { return _assignedUnit; }
    engine::Ref<engine::Transform> ItemMeshParent() const { return _itemMeshParent; }
    engine::Ref<Pill> AssignedPill() const { return _assignedPill; }
    engine::Ref<engine::Transform> ItemOrPillSpawnPosition() const {
        return _itemOrPillSpawnPosition;
    }

    // Sets the owner and the pop-up's texts.
    void SetUpUnit(const engine::Ref<Unit>& assignedUnit);
    void ChooseItem();
    // The use hook, called through the item's animation once its use is under way.
    void UseItem();
    void EndAnimation();
    void AssignPill(const engine::Ref<Pill>& pill) { _assignedPill = pill; }
    // Sets "Activated" on the item's animation, when it has one; that animation calls UseItem.
    void PlayUseAnimation();
    void StartEatAnimation();
    void EndEatAnimation();

  private:
    bool HeldByItsUnit() const;

    std::shared_ptr<ItemData> _assignedItemData;
    engine::Ref<Unit> _assignedUnit;
    engine::Ref<engine::Transform> _itemMeshParent;
    engine::Ref<Pill> _assignedPill;
    engine::Ref<engine::Transform> _itemOrPillSpawnPosition;
};
