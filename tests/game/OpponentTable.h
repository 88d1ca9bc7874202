#pragma once
// What the opponent's tests share: the match table with both units, the five item kinds (their
// animations call the use hook when the game's own do) and no pills yet. Pills are named by
// kind and flag: "P2" a safe pill of the kind with influence +2, "M1k" a killer of the kind
// with -1, "P1h" a health pill of the kind with +1 (kinds P2 P1 Z0 M1 M2 M3 M5 M12). The
// enemy's meter starts full at 5. The scenes "LevelTable" and "LevelTableLow" are the same
// table with the enemy's health at 4 and at 2, and the kinds S2 (a box of 4, one killer, +2)
// and Q1 (a box of 4, one killer, -1) besides; the opponent plays at the stored level.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "game/GameTypes.h"
#include "game/Scripts/EnemyAI.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"
#include "tests/QuietRuntimeOptions.h"

namespace opponenttest {

inline constexpr double kFrame = 1.0 / 60.0;

using PillList = std::vector<engine::Ref<Pill>>;
using Indices = std::vector<std::size_t>;

inline engine::RuntimeOptions Options(std::uint32_t seed) {
    return testsupport::QuietOptions(SUGARDUEL_TEST_FIXTURES "/game/opponent/content", seed);
}

class OpponentTable {
  public:
    explicit OpponentTable(std::uint32_t seed = 1, const char* scene = "Table",
                           const char* difficulty = "normal")
        : runtime(Options(seed)) {
        runtime.settings().SetString("difficulty", difficulty);
        game::RegisterGameTypes(runtime);
        EXPECT_TRUE(runtime.Boot(scene));
        runtime.Step();
        opponent = EnemyAI::Instance();
        enemy = opponent->AssignedUnit();
        player = UnitManager::Instance()->PlayerUnit();
        rounds = RoundManager::Instance();
    }

    // Pills of those names, in this order, not yet on the pill registry's table.
    PillList Make(const std::vector<std::string>& names) {
        PillList pills;
        for (const std::string& name : names) {
            const char flag = name.back();
            const std::string kind =
                flag == 'k' || flag == 'h' ? name.substr(0, name.size() - 1) : name;
            const glm::vec3 place(0.5f * static_cast<float>(made++), 0.0f, 0.0f);
            const auto pill = engine::Instantiate("Pill" + kind, place, glm::quat(1, 0, 0, 0))
                                  ->GetComponent<Pill>();
            if (flag == 'k')
                pill->SetAsKillerPill();
            if (flag == 'h')
                pill->SetAsHealthPill();
            pills.push_back(pill);
        }
        return pills;
    }
    // The same, lying on the table.
    PillList Lay(const std::vector<std::string>& names) {
        const PillList pills = Make(names);
        for (const auto& pill : pills)
            PillManager::Instance()->AddPill(pill);
        return pills;
    }
    PillList Pick(const PillList& pills, const Indices& indices) {
        PillList picked;
        for (const std::size_t i : indices)
            picked.push_back(pills[i]);
        return picked;
    }
    // Items held, as if taken in earlier offers, in this order ("DrugTest", "Hammer", "Skip",
    // "Vaccine", "CopyCat").
    std::vector<engine::Ref<Item>> Give(const engine::Ref<Unit>& unit,
                                        const std::vector<std::string>& kinds) {
        std::vector<engine::Ref<Item>> given;
        for (const std::string& kind : kinds) {
            const auto item = engine::Instantiate(engine::TemplateRef<Item>{"Item_" + kind});
            item->SetUpUnit(unit);
            unit->ChosenItems().push_back(item);
            unit->AssignToEmptyInventory(item);
            given.push_back(item);
        }
        return given;
    }
    // The enemy's meter, moved by a tolerance change of the right size.
    void SetTolerance(std::int32_t tolerance) {
        const std::int32_t change = tolerance - enemy->CurrentTolerance();
        if (change != 0)
            enemy->StartRoutine(enemy->InfluenceToleranceRoutine(change));
        ASSERT_EQ(enemy->CurrentTolerance(), tolerance);
    }

    engine::Runtime runtime;
    engine::Ref<EnemyAI> opponent;
    engine::Ref<Unit> enemy;
    engine::Ref<Unit> player;
    engine::Ref<RoundManager> rounds;
    int made = 0;
};

}  // namespace opponenttest
