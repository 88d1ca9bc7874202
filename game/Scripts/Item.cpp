#include "game/Scripts/Item.h"

#include <algorithm>

#include "engine/Content.h"
#include "game/Scripts/ItemData.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/UIPopUp.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"

void Item::Read(engine::Fields& fields) {
    fields.Get("_assignedItemData", _assignedItemData);
    fields.Get("_itemMeshParent", _itemMeshParent);
    fields.Get("_itemOrPillSpawnPosition", _itemOrPillSpawnPosition);
}

void Item::SetUpUnit(const engine::Ref<Unit>& assignedUnit) {
    _assignedUnit = assignedUnit;
    GetComponent<UIPopUp>()->AssignStrings(_assignedItemData->itemName,
                                           _assignedItemData->description, assignedUnit);
}

void Item::OnPointerExit() {
    isExit = true;
}

bool Item::HeldByItsUnit() const {
    const auto& held = _assignedUnit->ChosenItems();
    return std::any_of(held.begin(), held.end(),
                       [this](const engine::Ref<Item>& item) { return item == this; });
}

void Item::OnPointerUp() {
    // A release counts only if the pointer has not left the item since the last one.
    if (isExit) {
        isExit = false;
        return;
    }
    engine::Log::Info("xuanz");
    const RoundStates state = RoundManager::Instance()->CurrentState();
    const bool playersOption =
        _assignedUnit == UnitManager::Instance()->PlayerUnit() && !HeldByItsUnit();
    if (state == RoundStates::rewardTime && playersOption) {
        _assignedUnit->AddItemReward(engine::Ref<Item>(this));
    } else if (state == RoundStates::OfferItems && playersOption) {
        ChooseItem();
    }
    if (RoundManager::Instance()->CurrentState() != RoundStates::PlayersTurn)
        return;
    // Using a held item, and the copy-cat's aim, come with the item use.
}

void Item::ChooseItem() {
    _assignedUnit->AddItem(engine::Ref<Item>(this));
}

void Item::EndAnimation() {
    RoundManager::Instance()->SetAnimationPlaying(false);
    engine::Destroy(gameObject());
}

void Item::StartEatAnimation() {
    _assignedUnit->StartEatAnimation();
}

void Item::EndEatAnimation() {
    _assignedUnit->EndEatAnimation();
}

void Item::RegisterHooks(engine::HookTable& hooks) {
    hooks.Add("StartEatAnimation", [this] { StartEatAnimation(); });
    hooks.Add("EndEatAnimation", [this] { EndEatAnimation(); });
}
