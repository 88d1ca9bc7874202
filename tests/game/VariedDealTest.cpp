// Varied rounds: what a deal keeps of the authored round, the rule that no candy sure to kill
// falls to a side that cannot answer it, and a match after the first dealt through the real
// match scene, its boxes opened by the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "game/Rules/VariedDeal.h"
#include "game/Scripts/PillContainer.h"
#include "game/Scripts/UIPopUp.h"
#include "tests/game/MatchSceneHarness.h"

namespace {

using VariedDeal::Answers;
using VariedDeal::Box;

// The returned function refers to the caller's generator and does not copy it, so the generator
// must outlive it, and each draw moves the generator's sequence on for the next deal.
VariedDeal::Draw DrawFrom(engine::RandomGenerator& random) {
    return [&random](int from, int to) { return random.Range(from, to); };
}

// Whoever opens such a box finds nothing but killers. The first test keeps a box without killers
// from counting when it holds no candies, where 0 == 0 would pass.
bool SureKiller(const Box& box) {
    return box.killers > 0 && box.candies == box.killers;
}

TEST(VariedDeal, SureKillersFallToTheSideThatTakesTheLastCandies) {
    // The sides take candies in turn, the player first, so an odd total leaves the last one to the
    // player and an even total to the enemy. With 1 + 3 = 4 candies a single sure killer is the
    // enemy's fourth; with 1 + 1 + 2 = 4 two of them fall as the third, the player's, and the
    // fourth, the enemy's.
    const struct {
        const char* name;
        std::vector<Box> boxes;
        int player, enemy;
    } cases[] = {
        {"no sure killer", {{.kind = 0, .candies = 3, .killers = 1}}, 0, 0},
        {"a lone killer box: the only candy, the player's",
         {{.kind = 0, .candies = 1, .killers = 1}},
         1,
         0},
        {"three candies: the third is the player's",
         {{.kind = 0, .candies = 1, .killers = 1}, {.kind = 1, .candies = 2}},
         1,
         0},
        {"four candies: the fourth is the enemy's",
         {{.kind = 0, .candies = 1, .killers = 1}, {.kind = 1, .candies = 3, .health = 1}},
         0,
         1},
        {"two sure killers among four: one each",
         {{.kind = 0, .candies = 1, .killers = 1},
          {.kind = 1, .candies = 1, .killers = 1},
          {.kind = 2, .candies = 2}},
         1,
         1},
        {"a box of one health candy is no killer", {{.kind = 0, .candies = 1, .health = 1}}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Answers falling = VariedDeal::SureKillersFalling(c.boxes);
        EXPECT_EQ(falling.player, c.player);
        EXPECT_EQ(falling.enemy, c.enemy);
        // With no answers held, a table is playable only if no sure killer falls to either side;
        // the next check gives each side exactly as many answers as it needs, which must be
        // enough.
        EXPECT_EQ(VariedDeal::Playable(c.boxes, {}), c.player == 0 && c.enemy == 0);
        EXPECT_TRUE(VariedDeal::Playable(c.boxes, {c.player, c.enemy}));
    }
}

TEST(VariedDeal, KeepsTheAuthoredCountsAndDrawsTheRestWithinTheRules) {
    // Every box needs a place of its own, so with four spawn points the rounds below go no higher
    // than four boxes.
    const VariedDeal::Limits limits{
        .kinds = 6, .spawnPoints = 4, .smallestBox = 1, .largestBox = 5};
    // Boxes, killers and health, in that order. The last two rounds are the edges: one without
    // killers, and one whose single box must hide both the killer and the health candy.
    const VariedDeal::AuthoredRound rounds[] = {{2, 2, 1}, {3, 2, 1}, {3, 3, 1},
                                                {4, 4, 1}, {4, 0, 0}, {1, 1, 1}};
    const Answers answers[] = {{0, 0}, {1, 0}, {0, 1}, {2, 2}};
    for (const auto& round : rounds) {
        for (const Answers& held : answers) {
            SCOPED_TRACE(testing::Message() << round.boxes << " boxes, " << round.killers
                                            << " killers, " << round.health << " health; answers "
                                            << held.player << "/" << held.enemy);
            // Seeded anew for each combination, so a failing one repeats by itself, but kept
            // outside the deal loop, so the 200 deals draw on through one sequence and differ.
            engine::RandomGenerator random(7);
            std::set<std::vector<int>> sizes;
            bool sawSureKiller = false;
            for (int deal = 0; deal < 200; ++deal) {
                const std::vector<Box> boxes =
                    VariedDeal::Deal(round, limits, held, DrawFrom(random));
                ASSERT_EQ(static_cast<int>(boxes.size()), round.boxes);
                std::set<int> kinds, places;
                int killers = 0, health = 0;
                std::vector<int> dealtSizes;
                for (const Box& box : boxes) {
                    kinds.insert(box.kind);
                    places.insert(box.spawnPoint);
                    killers += box.killers;
                    health += box.health;
                    EXPECT_LE(box.killers, 1);
                    EXPECT_LE(box.health, 1);
                    // A box must have room for what it hides: one with a killer and a health candy
                    // needs at least two candies, and a box that hides nothing still holds one.
                    EXPECT_GE(box.candies, std::max(1, box.killers + box.health));
                    EXPECT_LE(box.candies, limits.largestBox);
                    EXPECT_GE(box.kind, 0);
                    EXPECT_LT(box.kind, limits.kinds);
                    EXPECT_LT(box.spawnPoint, limits.spawnPoints);
                    sawSureKiller = sawSureKiller || SureKiller(box);
                    dealtSizes.push_back(box.candies);
                }
                // A set drops duplicates, so its size matches the box count only if no kind, and
                // below no spawn point, was dealt twice.
                EXPECT_EQ(static_cast<int>(kinds.size()), round.boxes);  // one box per kind
                EXPECT_EQ(static_cast<int>(places.size()), round.boxes);
                EXPECT_EQ(killers, round.killers);
                EXPECT_EQ(health, round.health);
                EXPECT_TRUE(VariedDeal::Playable(boxes, held));
                sizes.insert(dealtSizes);
            }
            EXPECT_GT(sizes.size(), 1u);
            // A lone killer box comes only to a table where someone can answer it.
            if (held.player == 0 && held.enemy == 0) {
                EXPECT_FALSE(sawSureKiller);
            }
            // The health condition leaves out the round {1, 1, 1}: its only box holds the killer
            // and the health candy, so it has at least two candies and can never be a sure killer.
            if (held.player > 0 && held.enemy > 0 && round.killers > 0 &&
                round.health < round.boxes) {
                EXPECT_TRUE(sawSureKiller);
            }
        }
    }
}

TEST(VariedDeal, ADrawThatKeepsDealingASureKillerGivesItsBoxASecondCandy) {
    // Every draw its lowest: the first kinds, the first boxes hide the killer, boxes of one.
    const VariedDeal::Draw lowest = [](int from, int) { return from; };
    const std::vector<Box> boxes = VariedDeal::Deal(
        {2, 1, 0}, {.kinds = 6, .spawnPoints = 4, .smallestBox = 1, .largestBox = 5}, {}, lowest);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].killers, 1);
    EXPECT_EQ(boxes[0].candies, 2);
    EXPECT_TRUE(VariedDeal::Playable(boxes, {}));
}

// The match scene of a match after the first: each box tells what it holds and spills just
// that, and the deals differ from match to match.
class VariedMatchTest : public matchscene::MatchSceneTest {
  public:
    // Left empty so that a test can store its settings before it calls BootMatch.
    void SetUp() override {}

    struct Opened {
        std::string kind;
        int candies = 0, killers = 0, health = 0;
        // Needed by the set of deals and by the sort; the kind's name is compared first.
        bool operator<(const Opened& o) const {
            return std::tie(kind, candies, killers, health) <
                   std::tie(o.kind, o.candies, o.killers, o.health);
        }
    };

    // Opens every box of the round through the pointer; what each one held.
    std::vector<Opened> OpenTheBoxes() {
        std::vector<Opened> opened;
        runtime.Step();  // the boxes laid in the match's first frame start
        // Opening a box takes it off this list, so the front is a new box on each pass and the
        // loop ends when none is left.
        while (!Pills()->CurrentPillContainers().empty()) {
            const auto box = Pills()->CurrentPillContainers().front();
            // Fetched before the box is opened, because the counts are still compared with it
            // after the box has left the list.
            const std::shared_ptr<PillData> kind = box->KindOf();
            // The box's pop-up tells its counts on its second line.
            const std::string told = box->GetComponent<UIPopUp>()->SecondaryString();
            EXPECT_EQ(told.substr(told.find('\n') + 1),
                      PillData::BoxLine(kind->numberOfPills, kind->numberOfDeathPills,
                                        kind->numberOfHealthPills));
            EXPECT_TRUE(Release(box->transform().position()));
            runtime.Step();
            Opened spilled{kind->pillName};
            // Candies from boxes opened earlier can still lie on the table. As each box has a kind
            // of its own, comparing the kind picks out just this box's spill.
            for (const auto& pill : Pills()->CurrentPills()) {
                if (pill->AssignedPillData() != kind)
                    continue;
                ++spilled.candies;
                spilled.killers += pill->IsKillerPill() ? 1 : 0;
                spilled.health += pill->IsHealthPill() ? 1 : 0;
            }
            EXPECT_EQ(spilled.candies, kind->numberOfPills) << spilled.kind;
            EXPECT_EQ(spilled.killers, kind->numberOfDeathPills) << spilled.kind;
            EXPECT_EQ(spilled.health, kind->numberOfHealthPills) << spilled.kind;
            opened.push_back(spilled);
        }
        EXPECT_EQ(State(), RoundStates::PlayersTurn);
        return opened;
    }
    std::vector<Opened> NextMatch() {
        runtime.RequestSceneLoad("MainScene");
        runtime.RunFrames(2);
        return OpenTheBoxes();
    }
};

TEST_F(VariedMatchTest, AMatchAfterTheFirstDealsTheFirstRoundsCountsAnew) {
    runtime.settings().SetInt("matchesFinished", 1);
    BootMatch();
    std::set<std::vector<Opened>> deals;
    // The first pass uses the match just booted; the others load the scene again to get a new
    // deal.
    for (int match = 0; match < 8; ++match) {
        SCOPED_TRACE(match);
        const std::vector<Opened> opened = match == 0 ? OpenTheBoxes() : NextMatch();
        ASSERT_EQ(opened.size(), 2u);  // the authored round 0: two boxes, two killers, a health
        int killers = 0, health = 0;
        for (const Opened& box : opened) {
            killers += box.killers;
            health += box.health;
        }
        EXPECT_EQ(killers, 2);
        EXPECT_EQ(health, 1);
        deals.insert(opened);
    }
    // Eight deals may repeat by chance, so five different ones are enough.
    EXPECT_GT(deals.size(), 4u);
    EXPECT_EQ(Problems(), "");
}

TEST_F(VariedMatchTest, AFirstMatchAndTheClassicSettingPlayTheAuthoredRound) {
    // Each case has one reason for the authored round: no match finished although the setting says
    // varied, or the classic setting although three matches are finished.
    const struct {
        const char* name;
        int finished;
        const char* rounds;
    } cases[] = {{"a first match", 0, "varied"}, {"rounds: classic", 3, "classic"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runtime.settings().SetInt("matchesFinished", c.finished);
        runtime.settings().SetString("rounds", c.rounds);
        if (runtime.activeSceneName() != "MainScene")
            BootMatch();
        for (int match = 0; match < 3; ++match) {
            // The second case finds the scene still running with its boxes already opened by the
            // first, so even its first match needs a fresh load, which also comes after the new
            // settings.
            std::vector<Opened> opened =
                match == 0 && c.finished == 0 ? OpenTheBoxes() : NextMatch();
            // The order of opening does not matter here, so both lists are compared in the order
            // of their kinds' names.
            std::sort(opened.begin(), opened.end());
            const std::vector<Opened> authored = {{"草莓软糖", 4, 1, 1}, {"薄荷糖", 3, 1, 0}};
            EXPECT_EQ(opened.size(), authored.size());
            // A wrong count above does not stop the test, so the shorter length keeps the indexes
            // within both lists.
            for (std::size_t i = 0; i < std::min(opened.size(), authored.size()); ++i) {
                EXPECT_EQ(opened[i].kind, authored[i].kind);
                EXPECT_EQ(opened[i].candies, authored[i].candies);
            }
        }
    }
}

}  // namespace
