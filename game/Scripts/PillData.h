#pragma once
// One authored pill kind. Two pills are of one kind when they refer to the same PillData.
#include <cstdint>
#include <string>

#include "engine/Asset.h"

class PillData : public engine::Asset {
  public:
    std::int32_t numberOfPills = 0;
    std::int32_t numberOfDeathPills = 0;
    std::int32_t numberOfHealthPills = 0;
    std::string pillName;
    std::int32_t toleranceInfluence = 0;
    std::string description;
    bool influenceVeins = false;
    bool influenceBumps = false;

    void Read(engine::Fields& fields) override;
};
