// The opponent's levels on tables laid out in code: the hard opponent's choices follow from
// what it can know and never from the killer flag of a candy it has not tested; the easy one
// strays from the rules at times; the hard one takes the offered items worth most to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "game/Scripts/EnemyAI.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/ItemData.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"
#include "tests/game/OpponentTable.h"

namespace {

using engine::Ref;
using opponenttest::Indices;
using opponenttest::PillList;
using Names = std::vector<std::string>;

const std::map<std::string, std::string> kUsedLine = {
    {"CopyCat", "使用模仿猫"}, {"DrugTest", "使用检糖仪"}, {"Hammer", "使用小锤子"},
    {"Skip", "使用跳过卡"},    {"Vaccine", "使用疫苗"},
};

// What the enemy did in one turn.
struct Outcome {
    Names used;      // items, in the order used
    Indices tested;  // the candy its drug test was aimed at
    Indices smashed;
    Indices taken;
    bool operator==(const Outcome&) const = default;
};

std::string Describe(const Outcome& o) {
    return "used " + testing::PrintToString(o.used) + ", tested " +
           testing::PrintToString(o.tested) + ", smashed " + testing::PrintToString(o.smashed) +
           ", took " + testing::PrintToString(o.taken);
}

// One laid table and what the enemy knows and holds on it.
struct Layout {
    const char* scene = "LevelTable";
    std::int32_t tolerance = 5;
    Names table = {};
    Indices knownSafe = {};
    Indices knownKiller = {};
    Names enemyItems = {};
    Names playerItems = {};
};

class Table : public opponenttest::OpponentTable {
  public:
    Table(std::uint32_t seed, const char* scene, const char* difficulty)
        : OpponentTable(seed, scene, difficulty) {}

    // Lays the table, runs the enemy's turn until it takes a candy or hands the turn on.
    Outcome Play(const Layout& layout) {
        SetTolerance(layout.tolerance);
        runtime.RunFor(0.6);
        const PillList pills = Lay(layout.table);
        for (const std::size_t i : layout.knownSafe)
            enemy->AddKnownSafePill(pills[i]);
        for (const std::size_t i : layout.knownKiller)
            enemy->AddKnownKillerPill(pills[i]);
        Give(enemy, layout.enemyItems);
        Give(player, layout.playerItems);
        runtime.Step();
        const std::size_t logFrom = runtime.log().Lines().size();

        rounds->EnemysTurn();
        const glm::vec3 grab = enemy->GrabPosition()->position();
        const auto taken = [&] {
            Indices found;
            for (std::size_t i = 0; i < pills.size(); ++i) {
                if (pills[i] && glm::length(pills[i]->transform().position() - grab) < 1e-4f)
                    found.push_back(i);
            }
            return found;
        };
        Outcome outcome;
        // Who learnt what: only the aimed candy, or it and its kind when it was the killer.
        const auto note = [&] {
            for (std::size_t i = 0; i < pills.size() && outcome.tested.empty(); ++i) {
                if (!pills[i])
                    continue;
                const auto& knownTo = pills[i]->KnownTo();
                const bool known =
                    std::find(knownTo.begin(), knownTo.end(), enemy) != knownTo.end();
                const bool aimed =
                    pills[i]->IsKillerPill() ||
                    std::none_of(pills.begin(), pills.end(), [&](const auto& p) {
                        return p && p->IsKillerPill() &&
                               p->AssignedPillData() == pills[i]->AssignedPillData() &&
                               std::find(p->KnownTo().begin(), p->KnownTo().end(), enemy) !=
                                   p->KnownTo().end();
                    });
                if (known && aimed)
                    outcome.tested.push_back(i);
            }
            return false;
        };
        EXPECT_TRUE(runtime.RunUntil(
            [&] {
                note();
                return !taken().empty() || rounds->CurrentState() != RoundStates::EnemysTurn;
            },
            30.0));
        outcome.taken = taken();
        for (std::size_t i = 0; i < pills.size(); ++i) {
            if (!pills[i])
                outcome.smashed.push_back(i);
        }
        const auto& lines = runtime.log().Lines();
        for (std::size_t i = logFrom; i < lines.size(); ++i) {
            for (const auto& [kind, line] : kUsedLine) {
                if (lines[i].text == line)
                    outcome.used.push_back(kind);
            }
        }
        return outcome;
    }
};

Outcome PlayOnce(std::uint32_t seed, const Layout& layout, const char* difficulty = "hard") {
    Table table(seed, layout.scene, difficulty);
    return table.Play(layout);
}

// The two candies of a kind look alike and its box says one of them kills: an opponent that
// peeked would take the other one every time. Whichever of the two is the killer, a seed
// gives the same turn.
TEST(HardOpponent, ItsChoicesDoNotDependOnTheFlagOfACandyItHasNotTested) {
    const struct {
        const char* name;
        Layout killersFirst, killersSecond;
    } tables[] = {
        {"nothing held",
         {.table = {"M1k", "M1", "P2k", "P2"}},
         {.table = {"M1", "M1k", "P2", "P2k"}}},
        {"low on health, a skip and a hammer held",
         {.scene = "LevelTableLow",
          .table = {"M1k", "M1", "P2", "P2k"},
          .enemyItems = {"Skip", "Hammer"}},
         {.scene = "LevelTableLow",
          .table = {"M1", "M1k", "P2k", "P2"},
          .enemyItems = {"Skip", "Hammer"}}},
        {"a drug test held",
         {.table = {"Q1k", "Q1", "Q1", "M1", "M1k"}, .enemyItems = {"DrugTest"}},
         {.table = {"Q1", "Q1", "Q1k", "M1k", "M1"}, .enemyItems = {"DrugTest"}}},
        {"sweetness low, a vaccine held",
         {.tolerance = 1, .table = {"M2k", "M2", "S2", "S2k"}, .enemyItems = {"Vaccine"}},
         {.tolerance = 1, .table = {"M2", "M2k", "S2k", "S2"}, .enemyItems = {"Vaccine"}}},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.name);
        std::set<Indices> taken;
        for (std::uint32_t seed = 1; seed <= 24; ++seed) {
            SCOPED_TRACE(seed);
            const Outcome first = PlayOnce(seed, t.killersFirst);
            const Outcome second = PlayOnce(seed, t.killersSecond);
            // A test tells it what it aimed at; what it did up to the test must not differ.
            if (!first.tested.empty()) {
                EXPECT_EQ(first.tested, second.tested);
                EXPECT_EQ(first.used.front(), second.used.front());
            } else {
                EXPECT_EQ(first, second) << Describe(first) << " / " << Describe(second);
            }
            taken.insert(first.taken);
        }
        // Its own draws still vary the choice among candies it cannot tell apart.
        if (t.killersFirst.enemyItems.empty()) {
            EXPECT_GT(taken.size(), 1u);
        }
    }
}

TEST(HardOpponent, TakesWhatItsReasoningSaysOnHandLaidTables) {
    const struct {
        const char* name;
        Layout layout;
        Names used;
        Indices tested, smashed, taken;  // each: one of these, or none when empty
    } cases[] = {
        {"one candy known safe: it takes that one",
         {.table = {"M1k", "M1", "P2", "P2k"}, .knownSafe = {1}},
         {},
         {},
         {},
         {1}},
        {"every candy risky at 2 health, a skip held: it skips",
         {.scene = "LevelTableLow", .table = {"M1k", "M1"}, .enemyItems = {"Skip"}},
         {"Skip"},
         {},
         {},
         {}},
        {"the same risk at 4 health: the skip is kept and it eats",
         {.table = {"M1k", "M1"}, .enemyItems = {"Skip"}},
         {},
         {},
         {},
         {0, 1}},
        {"a drug test held and one kind much riskier: it tests that kind, then eats a safe one",
         {.table = {"Q1k", "Q1", "Q1", "Q1", "M1k", "M1"}, .enemyItems = {"DrugTest"}},
         {"DrugTest"},
         {4, 5},
         {},
         {5}},
        {"sweetness at 1 and a sweet kind of small risk: it takes the sweet kind",
         {.tolerance = 1, .table = {"M1k", "M1", "S2k", "S2", "S2", "S2"}},
         {},
         {},
         {},
         {2, 3, 4, 5}},
        {"sweetness at 1, every candy drains, a vaccine held: it vaccinates, then eats",
         {.tolerance = 1, .table = {"M2k", "M2"}, .enemyItems = {"Vaccine"}},
         {"Vaccine"},
         {},
         {},
         {0, 1}},
        {"the last candy sure to kill, a skip held, the player holding nothing: it skips",
         {.table = {"M1k"}, .enemyItems = {"Skip", "Hammer"}},
         {"Skip"},
         {},
         {},
         {}},
        {"the same with the player holding a skip: it smashes the candy",
         {.table = {"M1k"}, .enemyItems = {"Skip", "Hammer"}, .playerItems = {"Skip"}},
         {"Hammer"},
         {},
         {0},
         {}},
        {"a known killer would fall to it last, a hammer held: it smashes a risky other one",
         {.table = {"M1k", "P2k", "P2"}, .knownKiller = {0}, .enemyItems = {"Hammer"}},
         {"Hammer"},
         {},
         {1, 2},
         {1, 2}},
        {"a copy-cat and a player holding a vaccine and a drug test: it copies the test",
         {.table = {"M1k", "M1"},
          .enemyItems = {"CopyCat"},
          .playerItems = {"Vaccine", "DrugTest"}},
         {"CopyCat", "DrugTest"},
         {0, 1},
         {},
         {1}},
    };
    const auto within = [](const Indices& got, const Indices& allowed) {
        return allowed.empty() ? got.empty()
                               : got.size() == 1 && std::find(allowed.begin(), allowed.end(),
                                                              got[0]) != allowed.end();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(seed);
            const Outcome o = PlayOnce(seed, c.layout);
            EXPECT_EQ(o.used, c.used) << Describe(o);
            EXPECT_TRUE(within(o.tested, c.tested)) << Describe(o);
            EXPECT_TRUE(within(o.smashed, c.smashed)) << Describe(o);
            EXPECT_TRUE(within(o.taken, c.taken)) << Describe(o);
        }
    }
}

// A known safe candy beside another: normal always takes it, easy strays now and then, and
// neither swallows a candy it knows to kill while another is left.
TEST(EasyOpponent, StraysFromTheRulesAtTimes) {
    const Layout layout{
        .scene = "Table", .table = {"M2", "P2", "M1k"}, .knownSafe = {0}, .knownKiller = {2}};
    for (const char* level : {"normal", "easy"}) {
        SCOPED_TRACE(level);
        std::set<Indices> taken;
        for (std::uint32_t seed = 1; seed <= 16; ++seed) {
            const Outcome o = PlayOnce(seed, layout, level);
            ASSERT_EQ(o.taken.size(), 1u);
            EXPECT_NE(o.taken[0], 2u);
            taken.insert(o.taken);
        }
        EXPECT_EQ(taken.size(), std::string(level) == "easy" ? 2u : 1u);
    }
}

}  // namespace
