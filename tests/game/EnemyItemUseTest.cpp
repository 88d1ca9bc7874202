// The computer opponent's item pass at the start of its turn: copy-cat, drug test, hammer, skip
// and vaccine, each by its own rule, in that order, at most one of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "game/GameTypes.h"
#include "game/Scripts/EnemyAI.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/ItemData.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/UIPopUp.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"
#include "tests/game/OpponentTable.h"

namespace {

using opponenttest::Indices;
using opponenttest::kFrame;
using opponenttest::PillList;
// A pass's length holds when it is met within a few frames (each wait may end a frame late).
constexpr double kWithinFrames = 3 * kFrame;

using engine::Ref;
using Names = std::vector<std::string>;

// The log line of each kind's use, by the fixture's item names.
const std::map<std::string, std::string> kUsed = {
    {"CopyCat", "使用模仿猫"}, {"DrugTest", "使用检糖仪"}, {"Hammer", "使用小锤子"},
    {"Skip", "使用跳过卡"},    {"Vaccine", "使用疫苗"},
};

std::shared_ptr<ItemData> Kind(const std::string& name) {
    if (name == "CopyCat")
        return ItemData::CopyCat();
    if (name == "DrugTest")
        return ItemData::DrugTest();
    if (name == "Hammer")
        return ItemData::Hammer();
    if (name == "Skip")
        return ItemData::Skip();
    return ItemData::Vaccine();
}

// The opponent's table; each kind's item animations call the use hook when the game's own do.
class Table : public opponenttest::OpponentTable {
  public:
    using OpponentTable::OpponentTable;

    static bool Holds(const Ref<Unit>& unit, const Ref<Item>& item) {
        const auto& held = unit->ChosenItems();
        return std::find(held.begin(), held.end(), item) != held.end();
    }
    Names Held(const Ref<Unit>& unit) {
        Names kinds;
        for (const auto& item : unit->ChosenItems()) {
            for (const auto& [kind, line] : kUsed) {
                if (item && item->AssignedItemData() == Kind(kind))
                    kinds.push_back(kind);
            }
        }
        return kinds;
    }
    void SetTolerance(std::int32_t tolerance) {
        OpponentTable::SetTolerance(tolerance);
        runtime.RunFor(0.6);  // the change settles
    }

    // The enemy's turn with its item pass started by hand and run to its end, so the pill
    // choice that would follow stays out of the way; the pass's length in seconds.
    double RunPass() {
        rounds->EnemysTurn();
        opponent->StopAllRoutines();
        logFrom = runtime.log().Lines().size();
        const double start = runtime.time().time;
        const engine::RoutineHandle pass = opponent->StartRoutine(opponent->UseItemsRoutine());
        EXPECT_TRUE(runtime.RunUntil([&] { return !pass.IsRunning(); }, 30.0));
        return runtime.time().time - start;
    }
    // The kinds whose use was logged since the pass began, in order.
    Names Used() {
        Names used;
        const auto& lines = runtime.log().Lines();
        for (std::size_t i = logFrom; i < lines.size(); ++i) {
            for (const auto& [kind, line] : kUsed) {
                if (lines[i].text == line)
                    used.push_back(kind);
            }
        }
        return used;
    }
    std::size_t Count(const std::string& fragment) {
        return runtime.log().CountContaining(engine::LogLevel::Info, fragment);
    }
    std::size_t Errors() { return runtime.log().CountContaining(engine::LogLevel::Error, ""); }
    Indices Where(const PillList& pills, const PillList& among) {
        Indices found;
        for (std::size_t i = 0; i < pills.size(); ++i) {
            if (std::find(among.begin(), among.end(), pills[i]) != among.end())
                found.push_back(i);
        }
        return found;
    }

    std::size_t logFrom = 0;
};

TEST(EnemyItemUse, NothingHeldNothingDone) {
    Table t;
    t.Lay({"M1k", "M1"});
    EXPECT_NEAR(t.RunPass(), 0.0, kWithinFrames);
    EXPECT_TRUE(t.Used().empty());
    EXPECT_EQ(t.rounds->CurrentState(), RoundStates::EnemysTurn);
}

TEST(EnemyItemUse, TheCopiedKindFollowsHowManyThePlayerHolds) {
    // Two drug tests and a hammer: two draws in three copy a drug test, which the same pass
    // then uses on a table where every kind still holds its killer.
    int drugTests = 0;
    constexpr int kRuns = 150;
    for (std::uint32_t seed = 1; seed <= kRuns; ++seed) {
        SCOPED_TRACE(seed);
        Table t(seed);
        const PillList pills = t.Lay({"P2k", "P2", "P1k", "P1"});
        t.Give(t.player, {"DrugTest", "Hammer", "DrugTest"});
        t.Give(t.enemy, {"CopyCat"});
        const double length = t.RunPass();

        // The player keeps what was copied.
        EXPECT_EQ(t.Held(t.player), (Names{"DrugTest", "Hammer", "DrugTest"}));
        const Names used = t.Used();
        ASSERT_FALSE(used.empty());
        EXPECT_EQ(used[0], "CopyCat");
        if (used == Names{"CopyCat", "DrugTest"}) {
            ++drugTests;
            // Copy-cat 5 s, then the copied test 4 s.
            EXPECT_NEAR(length, 9.0, kWithinFrames);
            EXPECT_TRUE(t.Held(t.enemy).empty());
            EXPECT_EQ(t.enemy->KnownSafePills().size() + t.enemy->KnownKillerPills().size(),
                      t.enemy->KnownKillerPills().empty() ? 1u : 2u);
        } else {
            // A hammer with no reason to strike stays held.
            EXPECT_EQ(used, Names{"CopyCat"});
            EXPECT_NEAR(length, 5.0, kWithinFrames);
            EXPECT_EQ(t.Held(t.enemy), Names{"Hammer"});
        }
        EXPECT_EQ(t.Errors(), 0u);
    }
    const double share = static_cast<double>(drugTests) / kRuns;
    EXPECT_GT(share, 0.58);
    EXPECT_LT(share, 0.8);
}

TEST(EnemyItemUse, CopyCatByWhatThePlayerHolds) {
    const struct {
        const char* name;
        Names players;
        Names enemyAfter;  // held after the pass
        double length;
        Names used;
    } cases[] = {
        // Nothing to copy: the copy-cat stays and the pass only waits.
        {"player holds nothing", {}, {"CopyCat"}, 1.0, {}},
        // A copied copy-cat comes too late in the pass to be used.
        {"a copy-cat copied", {"CopyCat"}, {"CopyCat"}, 5.0, {"CopyCat"}},
        // The enemy's meter is full, so the copied vaccine waits for a later turn.
        {"a vaccine copied", {"Vaccine"}, {"Vaccine"}, 5.0, {"CopyCat"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        t.Lay({"M1k", "M1"});
        t.Give(t.player, c.players);
        const Ref<Item> copyCat = t.Give(t.enemy, {"CopyCat"})[0];
        EXPECT_NEAR(t.RunPass(), c.length, kWithinFrames);
        EXPECT_EQ(t.Used(), c.used);
        EXPECT_EQ(t.Held(t.enemy), c.enemyAfter);
        EXPECT_EQ(t.Held(t.player), c.players);
        EXPECT_EQ(Table::Holds(t.enemy, copyCat), c.players.empty());
        EXPECT_FALSE(t.enemy->CurrentlyUsingItem());
        EXPECT_EQ(t.Errors(), 0u);
    }
}

TEST(EnemyItemUse, DrugTestOnlyWithTwoCandidates) {
    const struct {
        const char* name;
        std::int32_t tolerance;
        Names table;
        Indices knownKiller;
        Indices candidates;  // empty: no test
    } cases[] = {
        {"every kind holds its killer, one pill gives tolerance", 4, {"P2k", "M1k", "M1"}, {}, {}},
        {"no need and a kind without killer", 4, {"P2", "P1k", "P1"}, {}, {}},
        {"need and two givers", 2, {"P2", "P2", "M1k"}, {}, {0, 1}},
        {"givers only", 5, {"P2k", "Z0k", "Z0", "M1k", "P1k"}, {}, {0, 4}},
        {"not the known killer's kind", 5, {"P2k", "P2", "P1k", "P1"}, {0}, {2, 3}},
        {"the known killer's kind leaves one", 5, {"P2k", "P2", "P1k"}, {0}, {}},
        {"nothing gives tolerance", 5, {"Z0k", "Z0", "M1k", "M1"}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<std::size_t> tested;
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(seed);
            Table t(seed);
            t.SetTolerance(c.tolerance);
            const PillList pills = t.Lay(c.table);
            for (const std::size_t i : c.knownKiller)
                t.enemy->AddKnownKillerPill(pills[i]);
            const PillList knownBefore = t.enemy->KnownKillerPills();
            t.Give(t.enemy, {"DrugTest"});
            const double length = t.RunPass();

            if (c.candidates.empty()) {
                EXPECT_TRUE(t.Used().empty());
                EXPECT_NEAR(length, 1.0, kWithinFrames);
                EXPECT_EQ(t.Held(t.enemy), Names{"DrugTest"});
                EXPECT_TRUE(t.enemy->KnownSafePills().empty());
                EXPECT_EQ(t.enemy->KnownKillerPills(), knownBefore);
                break;
            }
            EXPECT_EQ(t.Used(), Names{"DrugTest"});
            EXPECT_NEAR(length, 4.0, kWithinFrames);
            EXPECT_TRUE(t.Held(t.enemy).empty());
            // Exactly one candidate was tested: known safe, or known killer with its kind safe.
            PillList learned = t.enemy->KnownSafePills();
            PillList newKillers = t.enemy->KnownKillerPills();
            newKillers.erase(newKillers.begin(), newKillers.begin() + knownBefore.size());
            const Indices killers = t.Where(pills, newKillers);
            const Indices safe = t.Where(pills, learned);
            ASSERT_LE(killers.size(), 1u);
            const std::size_t testedPill = killers.empty() ? safe.at(0) : killers[0];
            if (killers.empty()) {
                EXPECT_EQ(safe.size(), 1u);
            }
            EXPECT_NE(std::find(c.candidates.begin(), c.candidates.end(), testedPill),
                      c.candidates.end())
                << "tested pill " << testedPill;
            tested.insert(testedPill);
            // The player learns nothing; the pill's pop-up keeps its kind's text.
            EXPECT_TRUE(t.player->KnownSafePills().empty());
            EXPECT_TRUE(t.player->KnownKillerPills().empty());
            EXPECT_EQ(pills[testedPill]->GetComponent<UIPopUp>()->PrimaryString(), "这粒糖果属于:");
            EXPECT_EQ(PillManager::Instance()->CurrentPills(), pills);
            EXPECT_FALSE(t.rounds->AnimationPlaying());
            EXPECT_EQ(t.Errors(), 0u);
        }
        EXPECT_EQ(tested.size() > 1, c.candidates.size() > 1);
    }
}

TEST(EnemyItemUse, HammerSparesTheOnlyKnownKillerOfThree) {
    std::set<std::size_t> hit;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        Table t(seed);
        const PillList pills = t.Lay({"M1", "M1k", "M2k"});
        t.enemy->AddKnownKillerPill(pills[1]);
        t.Give(t.enemy, {"Hammer"});
        EXPECT_NEAR(t.RunPass(), 2.0, kWithinFrames);

        EXPECT_EQ(t.Used(), Names{"Hammer"});
        const PillList left = PillManager::Instance()->CurrentPills();
        ASSERT_EQ(left.size(), 2u);
        EXPECT_NE(std::find(left.begin(), left.end(), pills[1]), left.end());
        for (std::size_t i : {0u, 2u}) {
            if (std::find(left.begin(), left.end(), pills[i]) == left.end())
                hit.insert(i);
        }
        // The turn goes on, and the hammer's hook has cleared the hand and the flag.
        EXPECT_EQ(t.rounds->CurrentState(), RoundStates::EnemysTurn);
        EXPECT_FALSE(t.enemy->CurrentlyUsingItem());
        EXPECT_FALSE(t.rounds->AnimationPlaying());
        EXPECT_TRUE(t.Held(t.enemy).empty());
        EXPECT_EQ(t.Errors(), 0u);
    }
    EXPECT_EQ(hit, (std::set<std::size_t>{0, 2}));
}

TEST(EnemyItemUse, HammerKeptWithoutItsReason) {
    const struct {
        const char* name;
        Names table;
        Indices knownKiller;
    } cases[] = {
        {"one known killer among four", {"M1", "M1k", "M2k", "M2"}, {1}},
        {"two known killers among three", {"M1k", "M2k", "M3"}, {0, 1}},
        {"three pills, none known", {"M1", "M1k", "M2k"}, {}},
        {"the last pill's kind has lost its killer", {"M1"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        const PillList pills = t.Lay(c.table);
        for (const std::size_t i : c.knownKiller)
            t.enemy->AddKnownKillerPill(pills[i]);
        t.Give(t.enemy, {"Hammer"});
        EXPECT_NEAR(t.RunPass(), 0.0, kWithinFrames);
        EXPECT_TRUE(t.Used().empty());
        EXPECT_EQ(t.Held(t.enemy), Names{"Hammer"});
        EXPECT_EQ(PillManager::Instance()->CurrentPills(), pills);
    }
}

TEST(EnemyItemUse, HammerOnTheLastPillEndsTheRoundAndThePass) {
    // A skip and a vaccine would both have their reasons on the empty table; the round is
    // over, so neither is spent and the item offer opens once.
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        Table t(seed);
        t.SetTolerance(3);
        const PillList pills = t.Lay({"M1k"});
        const auto kept = t.Give(t.enemy, {"Skip", "Vaccine"});
        t.Give(t.enemy, {"Hammer"});
        t.logFrom = t.runtime.log().Lines().size();

        // The whole turn, as the round starts it.
        t.rounds->EnemysTurn();
        ASSERT_TRUE(t.runtime.RunUntil(
            [&] { return t.rounds->CurrentState() != RoundStates::EnemysTurn; }, 5.0));
        EXPECT_EQ(t.rounds->CurrentState(), RoundStates::OfferItems);
        EXPECT_FALSE(pills[0]);
        EXPECT_TRUE(PillManager::Instance()->CurrentPills().empty());
        t.runtime.RunFor(1.5);  // the rest of the hammer step, and what would follow it

        EXPECT_EQ(t.Used(), Names{"Hammer"});
        EXPECT_EQ(t.rounds->CurrentState(), RoundStates::OfferItems);
        for (const auto& item : kept)
            EXPECT_TRUE(Table::Holds(t.enemy, item));
        EXPECT_FALSE(t.enemy->HasVaccine());
        // One offer of four options to each unit.
        EXPECT_EQ(t.player->ItemOptions().size(), 4u);
        EXPECT_EQ(t.Count("随机生成"), 8u);
        EXPECT_FALSE(t.rounds->AnimationPlaying());
        EXPECT_EQ(t.Errors(), 0u);
    }
}

TEST(EnemyItemUse, SkipByItsReasonsEightTimesInTen) {
    const struct {
        const char* name;
        std::int32_t tolerance;
        Names table;
        Indices knownSafe;
        bool reason;
    } cases[] = {
        {"knows no safe pill", 5, {"M1k", "M1", "M2k", "M2"}, {}, true},
        {"low, knows only lowering pills, no kind without killer",
         2,
         {"M1", "M1k", "P2k", "P2"},
         {0},
         true},
        {"the last pill holds its kind's killer", 5, {"P1k"}, {0}, true},
        {"low but a kind without killer", 2, {"M1", "M1k", "P2"}, {0}, false},
        {"not low enough", 3, {"M1", "M1k", "P2k", "P2"}, {0}, false},
        {"low but knows a giving pill", 2, {"P2", "P2k", "M1k", "M1"}, {0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int skips = 0;
        constexpr int kRuns = 100;
        for (std::uint32_t seed = 1; seed <= kRuns; ++seed) {
            SCOPED_TRACE(seed);
            Table t(seed);
            t.SetTolerance(c.tolerance);
            const PillList pills = t.Lay(c.table);
            for (const std::size_t i : c.knownSafe)
                t.enemy->AddKnownSafePill(pills[i]);
            t.Give(t.enemy, {"Skip"});
            const double length = t.RunPass();
            if (t.Used() == Names{"Skip"}) {
                ++skips;
                EXPECT_NEAR(length, 1.0, kWithinFrames);
                EXPECT_EQ(t.rounds->CurrentState(), RoundStates::PlayersTurn);
                EXPECT_EQ(PillManager::Instance()->CurrentPills(), pills);
            } else {
                EXPECT_TRUE(t.Used().empty());
                EXPECT_NEAR(length, 0.0, kWithinFrames);
                EXPECT_EQ(t.Held(t.enemy), Names{"Skip"});
                EXPECT_EQ(t.rounds->CurrentState(), RoundStates::EnemysTurn);
            }
            if (!c.reason && seed >= 4)
                break;  // a few draws show a skip never used without a reason
        }
        if (c.reason) {
            const double share = static_cast<double>(skips) / kRuns;
            EXPECT_GT(share, 0.68);
            EXPECT_LT(share, 0.92);
        } else {
            EXPECT_EQ(skips, 0);
        }
    }
}

TEST(EnemyItemUse, AUsedSkipEndsThePassBeforeTheVaccine) {
    // Both have their reasons: no known safe pill, tolerance 3, every pill lowers it.
    int skips = 0;
    constexpr int kRuns = 40;
    for (std::uint32_t seed = 1; seed <= kRuns; ++seed) {
        SCOPED_TRACE(seed);
        Table t(seed);
        t.SetTolerance(3);
        t.Lay({"M1k", "M1", "M2k"});
        t.Give(t.enemy, {"Vaccine", "Skip"});
        EXPECT_NEAR(t.RunPass(), 1.0, kWithinFrames);
        const Names used = t.Used();
        if (used == Names{"Skip"}) {
            ++skips;
            EXPECT_EQ(t.Held(t.enemy), Names{"Vaccine"});
            EXPECT_FALSE(t.enemy->HasVaccine());
        } else {
            EXPECT_EQ(used, Names{"Vaccine"});
            EXPECT_EQ(t.Held(t.enemy), Names{"Skip"});
            EXPECT_TRUE(t.enemy->HasVaccine());
        }
    }
    // Both ways were seen.
    EXPECT_GT(skips, 0);
    EXPECT_LT(skips, kRuns);
}

TEST(EnemyItemUse, VaccineWhenEveryPillLowersTolerance) {
    const struct {
        const char* name;
        std::int32_t tolerance;
        Names table;
        Indices knownSafe;
        bool protectedAlready;
        bool used;
    } cases[] = {
        {"tolerance 3, nothing known, all lowering", 3, {"M1k", "M1", "M2"}, {}, false, true},
        {"known safe pills lower it too", 1, {"M1k", "M1", "M3"}, {1, 2}, false, true},
        {"already protected", 3, {"M1k", "M1", "M2"}, {}, true, false},
        {"tolerance 4", 4, {"M1k", "M1", "M2"}, {}, false, false},
        {"a pill of influence 0", 3, {"M1k", "M1", "Z0"}, {}, false, false},
        {"a pill that gives tolerance", 2, {"M1k", "M1", "P1k"}, {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        t.SetTolerance(c.tolerance);
        const PillList pills = t.Lay(c.table);
        for (const std::size_t i : c.knownSafe)
            t.enemy->AddKnownSafePill(pills[i]);
        if (c.protectedAlready)
            t.enemy->SetVaccine();
        t.Give(t.enemy, {"Vaccine"});
        EXPECT_NEAR(t.RunPass(), c.used ? 1.0 : 0.0, kWithinFrames);
        EXPECT_EQ(t.Used(), c.used ? Names{"Vaccine"} : Names{});
        EXPECT_EQ(t.Held(t.enemy), c.used ? Names{} : Names{"Vaccine"});
        EXPECT_EQ(t.enemy->HasVaccine(), c.used || c.protectedAlready);
        EXPECT_EQ(t.rounds->CurrentState(), RoundStates::EnemysTurn);
        EXPECT_FALSE(t.rounds->AnimationPlaying());
    }
}

TEST(EnemyItemUse, KindsInTheirOrderAtMostOneEach) {
    // Held in another order; the copy-cat brings a vaccine, which this table gives no reason
    // to use, and of the two drug tests one is used.
    Table t;
    t.SetTolerance(2);
    const PillList pills = t.Lay({"M1k", "P2", "P2"});
    t.enemy->AddKnownKillerPill(pills[0]);
    t.Give(t.enemy, {"Hammer", "DrugTest", "DrugTest", "CopyCat"});
    t.Give(t.player, {"Vaccine"});
    // Copy-cat 5 s, drug test 4 s, hammer 2 s.
    EXPECT_NEAR(t.RunPass(), 11.0, 2 * kWithinFrames);

    EXPECT_EQ(t.Used(), (Names{"CopyCat", "DrugTest", "Hammer"}));
    Names held = t.Held(t.enemy);
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (Names{"DrugTest", "Vaccine"}));
    // The drug test found a safe pill; the hammer spared the known killer.
    const PillList left = PillManager::Instance()->CurrentPills();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], pills[0]);
    EXPECT_EQ(t.rounds->CurrentState(), RoundStates::EnemysTurn);
    EXPECT_EQ(t.Errors(), 0u);
}

}  // namespace
