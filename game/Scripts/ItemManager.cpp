#include "game/Scripts/ItemManager.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/Content.h"
#include "game/Scripts/CameraManager.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/ItemData.h"
#include "game/Scripts/MatchEvents.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"

namespace {

// Held items only: options still on the tray do not count.
bool Holds(const engine::Ref<Unit>& unit, const std::shared_ptr<ItemData>& kind) {
    const auto& held = unit->ChosenItems();
    return std::any_of(held.begin(), held.end(), [&](const engine::Ref<Item>& item) {
        return item && item->AssignedItemData() == kind;
    });
}

}  // namespace

void ItemManager::Read(engine::Fields& fields) {
    fields.Get("_availableItems", _availableItems);
}

engine::Routine ItemManager::UseItem(engine::Ref<Item> useItem) {
    const std::shared_ptr<ItemData> kind = useItem->AssignedItemData();
    const engine::Ref<Unit> unit = useItem->AssignedUnit();
    engine::Log::Info("使用" + kind->itemName);
    engine::Transform& itemTransform = useItem->transform();
    const bool byPlayer = unit == UnitManager::Instance()->PlayerUnit();

    if (kind->isTwoStepItem) {
        // Taken up: it waits in the unit's hand for its target.
        if (kind->scaleWhenInUse)
            itemTransform.SetLocalScale(itemTransform.localScale() * 2.0f);
        itemTransform.SetPosition(unit->UseItemPosition()->position());
        if (kind->rotateItemInUse)
            useItem->ItemMeshParent()->SetLocalEulerAngles(glm::vec3(0.0f, -90.0f, 0.0f));
        unit->SetCurrentlyUsingItem(useItem);
        MatchEvents::Announce(ItemTakenUp{unit, useItem, kind, byPlayer});
        co_return;
    }

    const engine::Ref<RoundManager> rounds = RoundManager::Instance();
    // The hook gives the same hold back, so whichever of the two ends first frees the flag and
    // the other finds it already free or taken by someone else.
    const AnimationHold hold = rounds->SetAnimationPlaying(true);
    useItem->HoldAnimation(hold);
    if (kind->scaleWhenInUse)
        itemTransform.SetLocalScale(itemTransform.localScale() * 2.0f);
    if (kind == ItemData::Vaccine()) {
        itemTransform.SetPosition(unit->VaccineTransform()->position());
        CameraManager::Instance()->SetUseItemCameraTarget(
            engine::Ref<engine::Transform>(&itemTransform), 0.05f);
    } else if (kind == ItemData::Skip()) {
        itemTransform.SetPosition(unit->GrabPosition()->position());
    }
    MatchEvents::Announce(
        ItemUsed{unit, useItem, kind, byPlayer, itemTransform.position(), {}, {}});
    if (kind == ItemData::Skip()) {
        engine::Destroy(useItem->gameObject(), 2.0f);
        // A skip is never aimed, so no pill leaves: the turn just passes.
        PillManager::Instance()->RemovePill(useItem->AssignedPill(), true);
    }
    useItem->PlayUseAnimation();
    co_await engine::Wait(1.0f);

    engine::Log::Info("使用道具结束");
    rounds->SetAnimationPlaying(false, hold);
}

bool ItemManager::HasDrugTest(const engine::Ref<Unit>& unit) const {
    return Holds(unit, ItemData::DrugTest());
}

bool ItemManager::HasHammer(const engine::Ref<Unit>& unit) const {
    return Holds(unit, ItemData::Hammer());
}

bool ItemManager::HasCopyCat(const engine::Ref<Unit>& unit) const {
    return Holds(unit, ItemData::CopyCat());
}

bool ItemManager::HasSkip(const engine::Ref<Unit>& unit) const {
    return Holds(unit, ItemData::Skip());
}

bool ItemManager::HasVaccine(const engine::Ref<Unit>& unit) const {
    return Holds(unit, ItemData::Vaccine());
}
