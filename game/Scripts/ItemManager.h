#pragma once
// The match's item manager: the authored list of kinds the offers draw from.
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "game/Framework/SingletonBehaviour.h"

class Item;
class ItemData;
class Unit;

class ItemManager : public Framework::SingletonBehaviour<ItemManager> {
  public:
    void Read(engine::Fields& fields) override;

    std::vector<std::shared_ptr<ItemData>>& AvailableItems() { return _availableItems; }

    // Uses one item: a two-step kind is only taken up (it waits for its aim); the others act at
    // once and keep the animation flag for a second.
    engine::Routine UseItem(engine::Ref<Item> useItem);

    // Whether the unit holds (has chosen and not used) an item of the kind.
    bool HasDrugTest(const engine::Ref<Unit>& unit) const;
    bool HasHammer(const engine::Ref<Unit>& unit) const;
    bool HasCopyCat(const engine::Ref<Unit>& unit) const;
    bool HasSkip(const engine::Ref<Unit>& unit) const;
    bool HasVaccine(const engine::Ref<Unit>& unit) const;

  private:
    std::vector<std::shared_ptr<ItemData>> _availableItems;
};
