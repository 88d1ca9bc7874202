#pragma once
// The match's item manager: the authored list of kinds the offers draw from.
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "game/Framework/SingletonBehaviour.h"

class ItemData;

class ItemManager : public Framework::SingletonBehaviour<ItemManager> {
  public:
    void Read(engine::Fields& fields) override;

    std::vector<std::shared_ptr<ItemData>>& AvailableItems() { return _availableItems; }

  private:
    std::vector<std::shared_ptr<ItemData>> _availableItems;
};
