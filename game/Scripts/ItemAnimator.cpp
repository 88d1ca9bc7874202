/*
 * Passes the animation's UseItem hook on to the Item among its parents, then puts a drug test's
 * verdict on the display. The four feedback hooks do nothing but stay registered under their
 * names. The item's use comes first, and it also frees the animation flag and asks for the item's
 * destruction.
 */
#include "game/Scripts/ItemAnimator.h"

#include "engine/Content.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/UnitManager.h"

void ItemAnimator::Read(engine::Fields& fields) {
    fields.Get("_isDrugTest", _isDrugTest);
    fields.Get("_negativeMaterial", _negativeMaterial);
    fields.Get("_positiveMaterial", _positiveMaterial);
    fields.Get("_drugTestRenderer", _drugTestRenderer);
}

void ItemAnimator::Start() {
    _assignedItem = GetComponentInParent<Item>();
}

void ItemAnimator::RegisterHooks(engine::HookTable& hooks) {
    hooks.Add("PlaySecondaryFeedback", [this] { PlaySecondaryFeedback(); });
    hooks.Add("PlaySound", [this] { PlaySound(); });
    hooks.Add("ShowPill", [this] { ShowPill(); });
    hooks.Add("HidePill", [this] { HidePill(); });
    hooks.Add("UseItem", [this] { UseItem(); });
}

void ItemAnimator::UseItem() {
    _assignedItem->UseItem();
    if (!_isDrugTest || !(_assignedItem->AssignedUnit() == UnitManager::Instance()->PlayerUnit()))
        return;
    // The result shows on the display's third slot, to the player only.
    constexpr std::size_t kResultSlot = 2;
    // The list is edited locally, so the display changes only once SetMaterials hands it back.
    std::vector<std::shared_ptr<engine::Material>> materials = _drugTestRenderer->materials();
    if (materials.size() <= kResultSlot) {
        engine::Log::Error(gameObject().Describe() +
                           ": the drug test's display needs three material slots");
        return;
    }
    const engine::Ref<Pill> pill = _assignedItem->AssignedPill();
    // _negativeMaterial marks a killer; without an assigned pill the display gets
    // _positiveMaterial.
    materials[kResultSlot] = pill && pill->IsKillerPill() ? _negativeMaterial : _positiveMaterial;
    _drugTestRenderer->SetMaterials(std::move(materials));
}
