#include "engine/Runtime.h"
#include "game/GameTypes.h"
#include "game/Scripts/InventorySlot.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/ItemAnimator.h"
#include "game/Scripts/ItemData.h"
#include "game/Scripts/ItemManager.h"

namespace game {

void RegisterItemTypes(engine::Runtime& runtime) {
    auto& components = runtime.components();
    components.Register<Item>("Item");
    components.Register<ItemAnimator>("ItemAnimator");
    components.Register<ItemManager>("ItemManager");
    components.Register<InventorySlot>("InventorySlot");
    runtime.assets().Register<ItemData>("ItemData");
    // A new runtime has a store of its own: the kinds kept from an earlier one are not its.
    ItemData::ForgetCatalogue();
}

}  // namespace game
