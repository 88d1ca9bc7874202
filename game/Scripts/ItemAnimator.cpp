#include "game/Scripts/ItemAnimator.h"

#include "engine/Content.h"
#include "game/Scripts/Item.h"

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
    // UseItem comes with the item use.
}
