// The computer opponent: its questions about the table and the pill it takes in its turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "game/GameTypes.h"
#include "game/Scripts/EnemyAI.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/Unit.h"
#include "tests/game/OpponentTable.h"

namespace {

using opponenttest::Indices;
using opponenttest::kFrame;
using opponenttest::PillList;

class Table : public opponenttest::OpponentTable {
  public:
    using OpponentTable::OpponentTable;

    // The pills carried to the enemy's grab point: the ones it chose.
    Indices Chosen(const PillList& pills) {
        Indices chosen;
        const glm::vec3 grab = enemy->GrabPosition()->position();
        for (std::size_t i = 0; i < pills.size(); ++i) {
            if (glm::length(pills[i]->transform().position() - grab) < 1e-4f)
                chosen.push_back(i);
        }
        return chosen;
    }
};

class PillAssessmentTest : public ::testing::Test {
  protected:
    Table table;
};

TEST_F(PillAssessmentTest, NeedAndCanTakeTolerance) {
    const struct {
        std::int32_t tolerance;
        std::vector<std::string> options;
        bool expected;
    } cases[] = {
        {2, {"P1"}, true},        {3, {"P1"}, false}, {1, {"Z0", "M1"}, false},
        {5, {"Z0", "M2"}, false}, {2, {}, false},     {2, {"M2", "P1k"}, true},
        {1, {"P2"}, true},        {5, {"P2"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "tolerance " << c.tolerance << ", " << testing::PrintToString(c.options));
        table.SetTolerance(c.tolerance);
        const PillList options = table.Make(c.options);
        const PillList before = options;
        EXPECT_EQ(table.opponent->NeedAndCanTakeTolerance(options), c.expected);
        EXPECT_EQ(options, before);
    }
}

TEST_F(PillAssessmentTest, KindsWithoutKillerAndTheirPills) {
    const struct {
        std::vector<std::string> options;
        bool taken;
        Indices nonKiller;  // in the result's order
    } cases[] = {
        {{}, false, {}},
        {{"P2k", "P2", "M1k", "M1"}, false, {}},
        {{"P2k", "P2", "M1"}, true, {2}},              // the killer of M1 has left the table
        {{"P2", "P2"}, true, {0, 1}},                  // a kind that never had one
        {{"M1", "Z0", "P2k", "M1"}, true, {0, 3, 1}},  // kinds in order of first sight
        {{"P1h", "P1"}, true, {0, 1}},                 // a health pill is no killer
        {{"P2k"}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options));
        const PillList options = table.Make(c.options);
        const PillList before = options;
        EXPECT_EQ(table.opponent->KillerPillsBeenTaken(options), c.taken);
        EXPECT_EQ(table.opponent->NonKillerPillOptions(options), table.Pick(options, c.nonKiller));
        EXPECT_EQ(options, before);
    }
}

TEST_F(PillAssessmentTest, HighestToleranceOfKnownSafePillsAndOfTheTable) {
    const struct {
        std::vector<std::string> pills;
        std::int32_t highest;
    } cases[] = {
        {{"M3", "M1"}, -1},      {{}, -10},          {{"M12"}, -10}, {{"M5", "P2"}, 2},
        {{"M2", "Z0", "M5"}, 0}, {{"M1", "P1k"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.pills));
        const PillList pills = table.Make(c.pills);

        table.enemy->KnownSafePills() = pills;
        PillManager::Instance()->CurrentPills().clear();
        EXPECT_EQ(table.opponent->HighestSafePillTolerance(), c.highest);
        EXPECT_EQ(table.opponent->HighestPillTolerance(), -10);

        table.enemy->KnownSafePills().clear();
        PillManager::Instance()->CurrentPills() = pills;
        EXPECT_EQ(table.opponent->HighestPillTolerance(), c.highest);
        EXPECT_EQ(table.opponent->HighestSafePillTolerance(), -10);
        EXPECT_EQ(PillManager::Instance()->CurrentPills(), pills);
    }
}

// One enemy turn on a table laid out in code.
struct Turn {
    const char* name;
    std::int32_t tolerance;
    std::vector<std::string> table;
    Indices knownSafe, knownKiller;
    Indices allowed;  // the pills it may take
};

TEST(EnemyTurn, ThePillRulesInOrder) {
    const Turn turns[] = {
        {"knowledge beats need", 1, {"M2", "P2"}, {0}, {}, {0}},
        {"any known safe pill", 5, {"M1", "M2", "P2k"}, {0, 1}, {}, {0, 1}},
        {"tolerance wanted: an unidentified killer is not avoided", 2, {"P2k", "M1"}, {}, {}, {0}},
        {"tolerance wanted: only a pill that gives some", 2, {"Z0", "P1", "M1"}, {}, {}, {1}},
        {"tolerance wanted but only from a known killer: a kind without killer",
         2,
         {"P2k", "M1"},
         {},
         {0},
         {1}},
        {"a kind without killer", 5, {"P2k", "P2", "M1", "M1"}, {}, {}, {2, 3}},
        {"fallback: anything but a known killer",
         5,
         {"P2k", "P2", "M1k", "M1"},
         {},
         {0},
         {1, 2, 3}},
        {"fallback: every pill a known killer", 5, {"P2k", "M1k"}, {}, {0, 1}, {0, 1}},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.name);
        std::set<std::size_t> seen;
        for (std::uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(seed);
            Table t(seed);
            t.SetTolerance(turn.tolerance);
            const PillList pills = t.Make(turn.table);
            PillManager::Instance()->CurrentPills() = pills;
            for (const std::size_t i : turn.knownSafe)
                t.enemy->AddKnownSafePill(pills[i]);
            for (const std::size_t i : turn.knownKiller)
                t.enemy->AddKnownKillerPill(pills[i]);
            t.runtime.RunFor(0.6);  // the tolerance change settles

            t.rounds->EnemysTurn();
            const double start = t.runtime.time().time;
            ASSERT_TRUE(t.runtime.RunUntil([&] { return !t.Chosen(pills).empty(); }, 3.0));

            // The empty item pass adds nothing to the pause.
            EXPECT_NEAR(t.runtime.time().time - start, 1.5, kFrame);
            const Indices chosen = t.Chosen(pills);
            ASSERT_EQ(chosen.size(), 1u);
            EXPECT_NE(std::find(turn.allowed.begin(), turn.allowed.end(), chosen[0]),
                      turn.allowed.end())
                << "took pill " << chosen[0];
            seen.insert(chosen[0]);
            // The pill's sequence holds the flag; the turn leaves it to that sequence.
            EXPECT_TRUE(t.rounds->AnimationPlaying());
        }
        // A random pick among several candidates does not always land on the same one.
        EXPECT_EQ(seen.size() > 1, turn.allowed.size() > 1);
    }
}

// An item's animation still under way when the enemy comes to its pill: it waits for the
// animation to end, then takes the pill, so its turn always ends.
TEST(EnemyTurn, AnItemAnimationStillPlayingDelaysThePillUntilItEnds) {
    Table t;
    const PillList pills = t.Make({"M1", "P2"});
    PillManager::Instance()->CurrentPills() = pills;
    t.enemy->AddKnownSafePill(pills[0]);
    const AnimationHold item = t.rounds->SetAnimationPlaying(true);

    t.rounds->EnemysTurn();
    t.runtime.RunFor(2.5);
    EXPECT_TRUE(t.Chosen(pills).empty());
    EXPECT_EQ(t.enemy->KnownSafePills(), PillList{pills[0]});

    t.rounds->SetAnimationPlaying(false, item);
    t.runtime.Step();
    t.runtime.Step();
    EXPECT_EQ(t.Chosen(pills), Indices{0});
    EXPECT_TRUE(t.enemy->KnownSafePills().empty());
}

TEST(EnemyTurn, NoChoiceOnceTheTurnHasPassed) {
    // Standing in for an item of the item pass: a skip hands the turn over, a hammer on the
    // last pill ends the round.
    const struct {
        const char* name;
        void (*pass)(RoundManager&);
        RoundStates after;
    } cases[] = {
        {"skip", [](RoundManager& r) { r.PlayersTurn(); }, RoundStates::PlayersTurn},
        {"last pill hammered", [](RoundManager& r) { r.OfferItemState(); },
         RoundStates::OfferItems},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        const PillList pills = t.Make({"M1"});
        PillManager::Instance()->CurrentPills() = pills;
        t.enemy->AddKnownSafePill(pills[0]);

        t.rounds->EnemysTurn();
        t.runtime.RunFor(0.5);
        c.pass(*t.rounds);
        const AnimationHold item = t.rounds->SetAnimationPlaying(true);  // the item's animation
        t.runtime.RunFor(1.0 + kFrame);
        // The turn frees no lock it did not take.
        EXPECT_TRUE(t.rounds->AnimationPlaying());
        t.rounds->SetAnimationPlaying(false, item);
        t.runtime.RunFor(0.5);

        EXPECT_EQ(t.rounds->CurrentState(), c.after);
        EXPECT_EQ(t.enemy->KnownSafePills(), pills);  // ChoosePill was never called
        EXPECT_TRUE(t.Chosen(pills).empty());
    }
}

}  // namespace
