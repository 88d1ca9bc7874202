#include "game/Scripts/ItemManager.h"

#include "engine/Content.h"
#include "game/Scripts/ItemData.h"

void ItemManager::Read(engine::Fields& fields) {
    fields.Get("_availableItems", _availableItems);
}
