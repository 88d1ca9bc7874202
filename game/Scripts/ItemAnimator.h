#pragma once
// Sits on an item's animated child and answers the hooks of the item's animation.
#include <memory>

#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

class Item;

class ItemAnimator : public engine::Component {
  public:
    void Read(engine::Fields& fields) override;
    void Start() override;
    // The hooks the item's animation calls; the feedback ones are accepted and ignored.
    void RegisterHooks(engine::HookTable& hooks) override;

    engine::Ref<Item> AssignedItem() const { return _assignedItem; }

    // Runs the item's use hook; a player's drug test then shows its result on the display.
    void UseItem();
    void PlaySecondaryFeedback() {}
    void PlaySound() {}
    void ShowPill() {}
    void HidePill() {}

  private:
    engine::Ref<Item> _assignedItem;
    bool _isDrugTest = false;
    std::shared_ptr<engine::Material> _negativeMaterial;
    std::shared_ptr<engine::Material> _positiveMaterial;
    engine::Ref<engine::MeshRenderer> _drugTestRenderer;
};
