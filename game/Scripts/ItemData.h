#pragma once
// One authored item kind: its texts, the template its objects are made from and the flags that
// shape its use. The five kinds the rules name are found by name once and then kept.
#include <memory>
#include <string>
#include <vector>

#include "engine/Content.h"
#include "game/Framework/ScriptableEnum.h"

class Item;

class ItemData : public Framework::ScriptableEnum {
  public:
    std::string itemName;
    std::string description;
    bool isTwoStepItem = false;
    engine::TemplateRef<Item> itemObject;
    bool rotateItemInUse = false;
    bool scaleWhenInUse = true;

    void Read(engine::Fields& fields) override;

    // Every kind in registry order; the same list from the first read on.
    static std::vector<std::shared_ptr<ItemData>>& AllItemDatas();
    // The kind of that asset name or ID, or none; a miss is looked up again on the next read.
    static std::shared_ptr<ItemData> CopyCat();
    static std::shared_ptr<ItemData> DrugTest();
    static std::shared_ptr<ItemData> Hammer();
    static std::shared_ptr<ItemData> Skip();
    static std::shared_ptr<ItemData> Vaccine();

    // Forgets the kept kinds and the registry's ItemData entries, so a new runtime's store is
    // read afresh (each runtime loads its own assets).
    static void ForgetCatalogue();

  private:
    static std::shared_ptr<ItemData> Named(std::shared_ptr<ItemData>& cache, const char* name);

    // Kept from their first successful read.
    inline static std::vector<std::shared_ptr<ItemData>> _allItemDatas;
    inline static bool _allItemDatasRead = false;  // an empty registry is kept too
    inline static std::shared_ptr<ItemData> _copyCat;
    inline static std::shared_ptr<ItemData> _drugTest;
    inline static std::shared_ptr<ItemData> _hammer;
    inline static std::shared_ptr<ItemData> _skip;
    inline static std::shared_ptr<ItemData> _vaccine;
};
