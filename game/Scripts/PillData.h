#pragma once
// One authored pill kind. Two pills are of one kind when they refer to the same PillData.
#include <cstdint>
#include <memory>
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

    // The kind as one varied box deals it: a kind of its own for that round, with these counts
    // and a description that tells them (the authored description's first line, what the kind
    // does, then the box's line).
    std::shared_ptr<PillData> Dealt(std::int32_t pills, std::int32_t killers,
                                    std::int32_t health) const;
    // What a box of these counts says of itself ("一盒3颗，藏着1颗致命糖。").
    static std::string BoxLine(std::int32_t pills, std::int32_t killers, std::int32_t health);
};
