#pragma once
// One side of the table: health, tolerance, items, knowledge of pills, and the body that shows
// it all.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/Scripts/MatchEvents.h"

class Item;
class ItemData;
class InventorySlot;
class Pill;
class PillData;
class Bump;
class HealthIcon;
class ToleranceIcon;

// What a health change comes from, for the match's record when it is the last one. Plain
// data: it is handed to routines by value.
struct HealthCause {
    MatchEnding ending = MatchEnding::Other;
    const PillData* candy = nullptr;  // the killer candy's kind, for MatchEnding::KillerCandy
};

class Unit : public engine::Component {
  public:
    void Read(engine::Fields& fields) override;
    void Start() override;
    void Update() override;  // the vein drive
    // CHICK_AddHealth by name, for authored controls; the argument is the amount.
    void RegisterHooks(engine::HookTable& hooks) override;

    // Vitals.
    std::int32_t CurrentTolerance() const { return _currentTolerance; }
    std::int32_t CurrentHealth() const { return _currentHealth; }
    std::int32_t MaxTolerance() const { return _tolerance; }
    std::int32_t MaxHealth() const { return _health; }
    bool HasVaccine() const { return _hasVaccine; }
    engine::Routine UpdateHealth(std::int32_t healthAmountChange);
    engine::Routine UpdateHealth(std::int32_t healthAmountChange, HealthCause cause);
    engine::Routine InfluenceToleranceRoutine(std::int32_t toleranceInfluence);
    void ResetTolerance();
    void CHICK_AddHealth(std::int32_t healthAmountChange);
    void SetVaccine() { _hasVaccine = true; }

    // Body points.
    engine::Ref<engine::Transform> GrabPosition() const { return _grabPosition; }
    engine::Ref<engine::Transform> UseItemPosition() const { return _useItemPosition; }
    engine::Ref<engine::Transform> VaccineTransform() const { return _vaccineTransform; }

    // Items: the offers, the held items and their slots, the item in use.
    std::vector<engine::Ref<Item>>& ChosenItems() { return _chosenItems; }
    std::vector<engine::Ref<Item>>& ItemOptions() { return _itemsOptions; }
    bool HasChosenItemOption() const { return _hasChosenItemOption; }
    engine::Ref<Item> CurrentlyUsingItem() const { return _currentlyUsingItem; }
    // The kind of the item in use; read it only while there is one.
    std::shared_ptr<ItemData> CurrentlyUsingItemData() const;
    void SetCurrentlyUsingItem(const engine::Ref<Item>& item) { _currentlyUsingItem = item; }
    // The slots in registration order (for tests and the front-end).
    const std::vector<engine::Ref<InventorySlot>>& InventorySlots() const {
        return _inventorySlots;
    }
    void SpawnItemChoices();
    void AddItem(const engine::Ref<Item>& chosenItem);
    void AddItemReward(const engine::Ref<Item>& chosenItem);
    engine::Routine _enumerator();
    engine::Routine CloseTrayRoutine();
    // The copy-cat in use aimed at an item of either side: a copy joins `unit`'s items.
    engine::Routine CopyItem(engine::Ref<Item> chosenItem, engine::Ref<Unit> unit);
    void RemoveItem(const engine::Ref<Item>& chosenItem);
    void AssignInventorySlot(const engine::Ref<InventorySlot>& inventorySlot) {
        _inventorySlots.push_back(inventorySlot);
    }
    void AssignToEmptyInventory(const engine::Ref<Item>& item);
    void RemoveItemFromInventory(const engine::Ref<Item>& item);

    // Knowledge of pills.
    std::vector<engine::Ref<Pill>>& KnownSafePills() { return _knownSafePills; }
    std::vector<engine::Ref<Pill>>& KnownKillerPills() { return _knownKillerPills; }
    void AddKnownSafePill(const engine::Ref<Pill>& pill) { _knownSafePills.push_back(pill); }
    void AddKnownKillerPill(const engine::Ref<Pill>& pill) { _knownKillerPills.push_back(pill); }
    void RemoveKnownSafePill(const engine::Ref<Pill>& pill);
    void RemoveKnownKillerPill(const engine::Ref<Pill>& pill);

    // Body feedback.
    void CreateInstancesOfMaterials();
    void IncreaseVeins() { _currentVeinsTarget += 0.1f; }
    void IncreaseBumps();
    void AssignBump(const engine::Ref<Bump>& bump) { _bumps.push_back(bump); }
    void StartEatAnimation();
    void EndEatAnimation();
    void AssignHealthIcon(const engine::Ref<HealthIcon>& icon) { _healthIcons.push_back(icon); }
    void AssignToleranceIcon(const engine::Ref<ToleranceIcon>& icon) {
        _toleranceIcons.push_back(icon);
    }

    // For tests and the front-end: what the body shows.
    float CurrentVeins() const { return _currentVeins; }
    float CurrentVeinsTarget() const { return _currentVeinsTarget; }
    const std::vector<engine::Ref<Bump>>& Bumps() const { return _bumps; }
    const std::vector<engine::Ref<HealthIcon>>& HealthIcons() const { return _healthIcons; }
    const std::vector<engine::Ref<ToleranceIcon>>& ToleranceIcons() const {
        return _toleranceIcons;
    }
    const std::shared_ptr<engine::Material>& EyeMaterial() const { return _eyeMaterial; }

  private:
    bool IsPlayer() const;
    // The items in the slots and the one in hand.
    std::size_t ItemsHeld() const;
    // Takes an option of the open offer; true when that closed the offer.
    bool TakeOption(const engine::Ref<Item>& chosenItem);
    // Health set, between 0 and the maximum; at 0 the unit dies, if it has not yet.
    void ApplyHealth(std::int32_t health, HealthCause cause);
    // The death, told once: the match's result and the last death's feedback.
    void Dies(bool isPlayer, HealthCause cause);
    // The death as it shows: the opponent falls dead first; then the fade and the end scene.
    engine::Routine DeathRoutine(bool isPlayer);
    void RefreshHealthIcons();
    void RefreshToleranceIcons();

    std::int32_t _tolerance = 0;
    std::int32_t _currentTolerance = 0;
    std::int32_t _health = 0;
    std::int32_t _currentHealth = 0;
    engine::Ref<engine::Animator> _characterAnimator;
    engine::Ref<engine::Transform> _grabPosition;
    engine::Ref<engine::Transform> _useItemPosition;
    std::vector<engine::Ref<Item>> _chosenItems;
    engine::Ref<engine::Animator> _trayAnim;
    std::vector<engine::Ref<Item>> _itemsOptions;
    std::vector<engine::Ref<engine::Transform>> _itemOptionTransforms;
    bool _hasChosenItemOption = false;
    std::int32_t _numberOfItemsChosen = 0;
    std::vector<engine::Ref<InventorySlot>> _inventorySlots;
    engine::Ref<Item> _currentlyUsingItem;
    engine::TemplateRef<HealthIcon> _healthIconTemplate;
    engine::Ref<engine::Transform> _healthIconsParent;
    std::vector<engine::Ref<HealthIcon>> _healthIcons;
    engine::TemplateRef<ToleranceIcon> _toleranceIconTemplate;
    engine::Ref<engine::Transform> _toleranceIconsParent;
    std::vector<engine::Ref<ToleranceIcon>> _toleranceIcons;
    engine::Ref<engine::SkinnedMeshRenderer> _characterSkinMeshRenderer;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _eyeSkinMeshRenderers;
    std::shared_ptr<engine::Material> _eyeMaterial;
    float _currentVeinsTarget = 0.0f;
    float _currentVeins = 0.0f;
    std::vector<engine::Ref<Bump>> _bumps;
    bool _hasVaccine = false;
    engine::Ref<engine::Transform> _vaccineTransform;
    std::vector<engine::Ref<Pill>> _knownSafePills;
    std::vector<engine::Ref<Pill>> _knownKillerPills;
    bool _noKindsTold = false;  // an offer with no item kinds is told once
    bool _dead = false;         // its death has begun: no loss is fatal again
};
