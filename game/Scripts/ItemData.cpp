/*
 * Loads an item kind's authored fields and serves the kinds from static caches filled on first
 * use. Other code tells kinds apart by comparing pointers, so these lookups must yield the same
 * objects that the items carry.
 */
#include "game/Scripts/ItemData.h"

void ItemData::Read(engine::Fields& fields) {
    Framework::ScriptableEnum::Read(fields);
    fields.Get("itemName", itemName);
    fields.Get("description", description);
    fields.Get("isTwoStepItem", isTwoStepItem);
    fields.Get("itemObject", itemObject);
    fields.Get("rotateItemInUse", rotateItemInUse);
    fields.Get("scaleWhenInUse", scaleWhenInUse);
}

std::vector<std::shared_ptr<ItemData>>& ItemData::AllItemDatas() {
    if (!_allItemDatasRead) {
        _allItemDatas = GetValues<ItemData>();
        _allItemDatasRead = true;
    }
    // This is the kept list itself, not a copy: a caller's change is seen by later callers.
    return _allItemDatas;
}

std::shared_ptr<ItemData> ItemData::Named(std::shared_ptr<ItemData>& cache, const char* name) {
    if (!cache)
        cache = GetValue<ItemData>(name);
    return cache;
}

std::shared_ptr<ItemData> ItemData::CopyCat() {
    return Named(_copyCat, "CopyCat");
}

std::shared_ptr<ItemData> ItemData::DrugTest() {
    return Named(_drugTest, "DrugTest");
}

std::shared_ptr<ItemData> ItemData::Hammer() {
    return Named(_hammer, "Hammer");
}

std::shared_ptr<ItemData> ItemData::Skip() {
    return Named(_skip, "Skip");
}

std::shared_ptr<ItemData> ItemData::Vaccine() {
    return Named(_vaccine, "Vaccine");
}

void ItemData::ForgetCatalogue() {
    _allItemDatas.clear();
    _allItemDatasRead = false;
    _copyCat = nullptr;
    _drugTest = nullptr;
    _hammer = nullptr;
    _skip = nullptr;
    _vaccine = nullptr;
    // The base's cache goes too, or the next lookup could refill the fields above with old kinds.
    ClearCache<ItemData>();
}
