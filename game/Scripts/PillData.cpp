/*
 * Loads an authored pill kind from its fields and derives per-box copies of it for varied rounds.
 * Dealt copies the kind, swaps in the box's counts and has BoxLine write the matching second line
 * of the description.
 */
#include "game/Scripts/PillData.h"

#include "engine/Content.h"

void PillData::Read(engine::Fields& fields) {
    fields.Get("numberOfPills", numberOfPills);
    fields.Get("numberOfDeathPills", numberOfDeathPills);
    fields.Get("numberOfHealthPills", numberOfHealthPills);
    fields.Get("pillName", pillName);
    fields.Get("toleranceInfluence", toleranceInfluence);
    fields.Get("description", description);
    fields.Get("influenceVeins", influenceVeins);
    fields.Get("influenceBumps", influenceBumps);
}

std::string PillData::BoxLine(std::int32_t pills, std::int32_t killers, std::int32_t health) {
    const std::string box = "一盒" + std::to_string(pills) + "颗";
    const std::string healing = std::to_string(health) + "颗恢复1点生命。";
    // With healing pills the line lists both counts: 3, 1, 1 gives "一盒3颗：1颗致命、1颗恢复1点生命。".
    if (health > 0) {
        return box + "：" + (killers > 0 ? std::to_string(killers) + "颗致命、" : "没有致命糖，") +
               healing;
    }
    return box +
           (killers > 0 ? "，藏着" + std::to_string(killers) + "颗致命糖。" : "，没有致命糖。");
}

std::shared_ptr<PillData> PillData::Dealt(std::int32_t pills, std::int32_t killers,
                                          std::int32_t health) const {
    // A new object, so the authored kind stays untouched and the copy compares as a different kind
    // despite sharing its name and path.
    auto dealt = std::make_shared<PillData>();
    dealt->SetIdentity(name(), path());
    dealt->numberOfPills = pills;
    dealt->numberOfDeathPills = killers;
    dealt->numberOfHealthPills = health;
    dealt->pillName = pillName;
    dealt->toleranceInfluence = toleranceInfluence;
    // Without a line break, find gives npos and substr keeps the whole description.
    dealt->description =
        description.substr(0, description.find('\n')) + "\n" + BoxLine(pills, killers, health);
    dealt->influenceVeins = influenceVeins;
    dealt->influenceBumps = influenceBumps;
    return dealt;
}
