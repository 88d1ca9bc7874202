#pragma once
// One item on the table, owned by one unit: laid out as an option, then held in a slot until
// it is used.
#include <memory>

#include "engine/Engine.h"
#include "engine/input/PointerHandlers.h"
#include "game/Scripts/RoundManager.h"

class ItemData;
class Pill;
class Unit;

class Item : public engine::Component, public engine::PointerClickHandler {
  public:
    // What a click on the item would do now.
    enum class ClickAction { None, TakeReward, TakeOption, PutBack, Copy, Use };

    void Read(engine::Fields& fields) override;
    void Start() override;
    void Update() override;  // Escape puts the item in hand back
    // A click: the press began over the item and the pointer never left it.
    void OnPointerClick() override;
    ClickAction ActionOfClick() const;
    bool CanBeClicked() const { return ActionOfClick() != ClickAction::None; }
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
    // Clears the animation-playing flag (with this item's hold on it) and destroys the item.
    void EndAnimation();
    // The hold on the animation-playing flag that this item's use took; its hook gives it back.
    // Taking it begins the use: from then on the item is spent, not held.
    void HoldAnimation(AnimationHold hold) {
        _animationHold = hold;
        _useBegun = true;
    }
    // Taken up and not yet aimed (or acting): the only time an item in hand is still held.
    bool CanBePutBack() const { return !_useBegun; }
    void AssignPill(const engine::Ref<Pill>& pill) { _assignedPill = pill; }
    // Sets "Activated" on the item's animation, when it has one; that animation calls UseItem.
    void PlayUseAnimation();
    void StartEatAnimation();
    void EndEatAnimation();
    // A two-step item taken up and not yet aimed goes back to its unit's slots.
    void PutBack();

  private:
    bool HeldByItsUnit() const;
    bool OfferedToItsUnit() const;

    std::shared_ptr<ItemData> _assignedItemData;
    engine::Ref<Unit> _assignedUnit;
    engine::Ref<engine::Transform> _itemMeshParent;
    engine::Ref<Pill> _assignedPill;
    engine::Ref<engine::Transform> _itemOrPillSpawnPosition;
    AnimationHold _animationHold;
    bool _useBegun = false;
    glm::quat _meshRestRotation{1.0f, 0.0f, 0.0f, 0.0f};  // before it was taken up
};
