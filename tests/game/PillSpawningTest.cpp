// The pill registry: boxes laid per round, boxes opened by the pointer, pills leaving the
// table, and the rounds the content loader refuses.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/game/PillTestHarness.h"

namespace {

using engine::LogLevel;
using pilltest::PillTest;

// Where the boxes of a round are expected, by position in its list: box 0 at the first point, box
// 1 at the second. The longest round tested lays two, so the third point is never compared.
const glm::vec3 kSpawnPoints[] = {{-0.6f, 0.2f, 0.6f}, {0.0f, 0.2f, 0.6f}, {0.6f, 0.2f, 0.6f}};

// No box is opened here, so the registry keeps growing: 2 boxes after round 0, then 4, 5, 6 and 7.
// The boxes of the round under test are therefore the tail that starts at laidSoFar.
TEST_F(PillTest, RoundNLaysItsBoxIAtSpawnPointIAndPastTheListTheLastRoundAgain) {
    Boot("Match");  // the round manager has laid round 0
    // The boxes are expected to take the pill manager's own rotation, not one per spawn point.
    const glm::quat rotation = Pills()->transform().rotation();
    struct Case {
        int round;
        std::vector<std::string> boxes;
    };
    // Rounds 3 and 40 lie past the authored list and must repeat round 2, one just beyond its end
    // and one far beyond it.
    const Case cases[] = {{0, {"SourBox", "SweetBox"}},
                          {1, {"SweetBox", "SourBox"}},
                          {2, {"MintBox"}},
                          {3, {"MintBox"}},
                          {40, {"MintBox"}}};
    std::size_t laidSoFar = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("round " + std::to_string(c.round));
        // Boot has already laid round 0; spawning it again would append two more boxes and break
        // the size check below.
        if (c.round > 0)
            Pills()->SpawnPills(c.round);
        const auto& laid = Pills()->CurrentPillContainers();
        // Asserted rather than expected, because the loop below indexes up to this size.
        ASSERT_EQ(laid.size(), laidSoFar + c.boxes.size());
        for (std::size_t i = 0; i < c.boxes.size(); ++i) {
            const engine::Ref<PillContainer>& box = laid[laidSoFar + i];
            EXPECT_EQ(box->gameObject().templateName(), c.boxes[i]);
            EXPECT_LT(glm::distance(box->transform().position(), kSpawnPoints[i]), 1e-5f);
            // A quaternion and its negation describe the same rotation, so the sign of the dot
            // product is dropped; a magnitude near 1 means equal orientation.
            EXPECT_GT(std::abs(glm::dot(box->transform().rotation(), rotation)), 1.0f - 1e-5f);
        }
        laidSoFar = laid.size();
    }
    EXPECT_EQ(Errors(), 0u) << ErrorText();
}

TEST_F(PillTest, AnEmptyRoundListLogsAnErrorAndLaysNothing) {
    Boot("EmptyRounds");
    // Drops whatever the boot frame logged, so that the single error counted below belongs to the
    // explicit SpawnPills call.
    runtime.log().Clear();
    Pills()->SpawnPills(0);
    runtime.Step();
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(Pills()->CurrentPillContainers().empty());
    // Searches the world as well as the registry, so a box that was created but never registered
    // would also fail the test.
    EXPECT_TRUE(engine::FindObjectsOfType<PillContainer>().empty());
}

TEST_F(PillTest, ABoxSpillsItsPillsOnASphereAroundItKillersFirstThenHealthPills) {
    Boot("Match");
    // Held as a copy of the reference: the box leaves the registry when it is opened, and the copy
    // is what can still be asked whether the box exists.
    const engine::Ref<PillContainer> box =
        Pills()->CurrentPillContainers()[0];  // 3 pills, 1 killer, 1 health
    // Position and rotation are read before the tap, since the box no longer exists when the pills
    // are compared with them.
    const glm::vec3 centre = box->transform().position();
    const glm::quat rotation = box->transform().rotation();

    // Pointing runs one frame and tapping another, so the pointer already rests on the box when
    // the press arrives.
    PointAt(centre);
    Tap();

    EXPECT_FALSE(box);  // gone at the end of the frame it was opened in
    const auto& pills = Pills()->CurrentPills();
    ASSERT_EQ(pills.size(), 3u);
    const auto sour = engine::Resources::Load<PillData>("Pills/Sour");
    for (const auto& pill : pills) {
        EXPECT_EQ(pill->AssignedPillData(), sour);
        EXPECT_NEAR(glm::distance(pill->transform().position(), centre), 0.15f, 1e-4f);
        EXPECT_GT(std::abs(glm::dot(pill->transform().rotation(), rotation)), 1.0f - 1e-5f);
    }
    // With 1 killer and 1 health pill among 3, index 0 is the killer, index 1 the health pill and
    // index 2 neither.
    EXPECT_TRUE(pills[0]->IsKillerPill());
    EXPECT_FALSE(pills[0]->IsHealthPill());
    EXPECT_FALSE(pills[1]->IsKillerPill());
    EXPECT_TRUE(pills[1]->IsHealthPill());
    EXPECT_FALSE(pills[2]->IsKillerPill());
    EXPECT_FALSE(pills[2]->IsHealthPill());
    EXPECT_EQ(State(), RoundStates::SetUp);  // the sweet box is still closed
    EXPECT_EQ(Errors(), 0u) << ErrorText();
}

TEST_F(PillTest, OpeningABoxWhileOthersRemainKeepsTheSetUpAndTheLastOneStartsThePlayersTurn) {
    Boot("Match");
    // A copy of the list, not a view of it: opening a box shrinks the registry, while boxes[0]
    // must still name the sour box after boxes[1] is gone.
    const std::vector<engine::Ref<PillContainer>> boxes = Pills()->CurrentPillContainers();
    ASSERT_EQ(boxes.size(), 2u);

    PointAt(boxes[1]->transform().position());
    Tap();
    EXPECT_EQ(State(), RoundStates::SetUp);
    EXPECT_EQ(Pills()->CurrentPillContainers().size(), 1u);
    // The sweet box spills 2 pills; the sour box opened next adds its 3, which gives the 5
    // expected at the end.
    EXPECT_EQ(Pills()->CurrentPills().size(), 2u);
    EXPECT_EQ(runtime.log().Count(LogLevel::Info, "玩家回合"), 0u);

    PointAt(boxes[0]->transform().position());
    Tap();
    EXPECT_EQ(State(), RoundStates::PlayersTurn);
    // Exactly one line shows that the turn was entered once, by the last box and not by the first.
    EXPECT_EQ(runtime.log().Count(LogLevel::Info, "玩家回合"), 1u);
    EXPECT_TRUE(Pills()->CurrentPillContainers().empty());
    EXPECT_EQ(Pills()->CurrentPills().size(), 5u);
    EXPECT_EQ(Errors(), 0u) << ErrorText();
}

// RemovePill: the last pill ends the round's pill phase whatever was asked; otherwise a turn
// switch passes the turn (out of the player's turn to the enemy's, from anywhere else to the
// player's) and no switch keeps it.
struct RemovalCase {
    // Serves as the printed value and as the suffix of the generated test name, so it must be
    // unique in the suite and hold only letters, digits and underscores.
    const char* name;
    // SetUp needs no transition, as it is the state Boot leaves behind; the two turns are entered
    // by an explicit call.
    RoundStates from;
    int pillsOnTable;
    bool removeAPill;  // false: none is passed, as the skip item does
    bool switchTurn;
    RoundStates expected;
};
// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.name;
}

class PillRemovalTest : public PillTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(PillRemovalTest, RemovePillPassesTheTurnOrEndsTheRound) {
    const RemovalCase& c = GetParam();
    Boot("Match");
    // PlacePill also registers each pill, so the registry holds exactly pillsOnTable pills before
    // the removal. The boxes of round 0 stay closed throughout.
    std::vector<engine::Ref<Pill>> placed;
    for (int i = 0; i < c.pillsOnTable; ++i)
        placed.push_back(PlacePill(glm::vec3(-0.4f + 0.3f * static_cast<float>(i), 0.03f, -0.5f)));
    if (c.from == RoundStates::PlayersTurn)
        Rounds()->PlayersTurn();
    if (c.from == RoundStates::EnemysTurn)
        Rounds()->EnemysTurn();
    ASSERT_EQ(State(), c.from);
    // Counted after the starting turn is entered, because entering a turn logs a line of its own
    // that must not be blamed on RemovePill.
    const std::size_t turnLines = runtime.log().CountContaining(LogLevel::Info, "回合");

    // An empty reference stands for "no pill". Whether the phase ends depends on what remains: 1
    // pill less 1 leaves 0 and leads to OfferItems, while a skip with 2 pills leaves 2 and passes
    // the turn.
    Pills()->RemovePill(c.removeAPill ? placed.front() : engine::Ref<Pill>(), c.switchTurn);

    EXPECT_EQ(State(), c.expected);
    const std::size_t left = static_cast<std::size_t>(c.pillsOnTable) - (c.removeAPill ? 1 : 0);
    EXPECT_EQ(Pills()->CurrentPills().size(), left);
    // Ending the phase or keeping the turn must add no turn line, which catches a detour through
    // another turn that the final state alone would hide.
    if (c.expected == RoundStates::OfferItems || c.expected == c.from) {
        // No turn was entered on the way.
        EXPECT_EQ(runtime.log().CountContaining(LogLevel::Info, "回合"), turnLines);
    }
    EXPECT_EQ(Errors(), 0u) << ErrorText();
}

// The last pill is tried with and without a switch from both turns, the skip from all three
// starting states, and a removal without a switch from both turns.
INSTANTIATE_TEST_SUITE_P(
    Cases, PillRemovalTest,
    ::testing::Values(RemovalCase{"LastPillSwitchInPlayersTurn", RoundStates::PlayersTurn, 1, true,
                                  true, RoundStates::OfferItems},
                      RemovalCase{"LastPillNoSwitchInPlayersTurn", RoundStates::PlayersTurn, 1,
                                  true, false, RoundStates::OfferItems},
                      RemovalCase{"LastPillSwitchInEnemysTurn", RoundStates::EnemysTurn, 1, true,
                                  true, RoundStates::OfferItems},
                      RemovalCase{"LastPillNoSwitchInEnemysTurn", RoundStates::EnemysTurn, 1, true,
                                  false, RoundStates::OfferItems},
                      RemovalCase{"SkipInPlayersTurn", RoundStates::PlayersTurn, 2, false, true,
                                  RoundStates::EnemysTurn},
                      RemovalCase{"SkipInEnemysTurn", RoundStates::EnemysTurn, 2, false, true,
                                  RoundStates::PlayersTurn},
                      RemovalCase{"SkipInSetUp", RoundStates::SetUp, 2, false, true,
                                  RoundStates::PlayersTurn},
                      RemovalCase{"HammerInPlayersTurn", RoundStates::PlayersTurn, 2, true, false,
                                  RoundStates::PlayersTurn},
                      RemovalCase{"HammerInEnemysTurn", RoundStates::EnemysTurn, 2, true, false,
                                  RoundStates::EnemysTurn}),
    [](const ::testing::TestParamInfo<RemovalCase>& info) { return std::string(info.param.name); });

TEST_F(PillTest, TheLoaderRefusesRoundsThatCannotBePlayedNamingTheFileAndTheRound) {
    struct Case {
        const char* scene;
        const char* fault;
    };
    // The faulty round has index 1 in every scene, matching the trailing 1 of the path in the
    // expected message. A round with no boxes and one whose boxes are empty share the same fault
    // text.
    const Case cases[] = {
        {"RefusedNoBoxes", "round 1: its boxes spill no pill"},
        {"RefusedNoPillSpilled", "round 1: its boxes spill no pill"},
        {"RefusedTooManyBoxes", "round 1: 3 boxes but only 2 spawn points"},
        {"RefusedTwoBoxesOfOneKind", "round 1: two boxes hold pills of kind 'Sour'"},
        {"RefusedTwoKillers", "round 1: kind 'Deadly' has 2 killers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // The log is shared by all the cases, so it is emptied to make the count of one error hold
        // per scene.
        runtime.log().Clear();
        EXPECT_FALSE(runtime.content().BuildScene(c.scene).has_value());
        const std::string expected = std::string("scene '") + c.scene + "' was not loaded: " +
                                     runtime.content().ScenePath(c.scene).string() +
                                     ": /objects/1/components/0/_pillsPerRound/1: " + c.fault;
        EXPECT_EQ(Errors(), 1u) << ErrorText();
        EXPECT_TRUE(runtime.log().Contains(LogLevel::Error, expected)) << ErrorText();
    }
    // Nothing was booted in this test, so any object found here would be left over from a refused
    // scene.
    EXPECT_TRUE(runtime.world().objects().empty());
}

TEST_F(PillTest, BoxesAndPillsGiveTheirPopUpsTheirTextsAndEachAssignmentIsLogged) {
    Boot("Match");
    runtime.Step();  // the boxes laid in the first frame start in the second
    const engine::Ref<PillContainer> box = Pills()->CurrentPillContainers()[0];
    const engine::Ref<UIPopUp> boxPopUp = box->GetComponent<UIPopUp>();
    EXPECT_EQ(boxPopUp->PrimaryString(), "这个容器里装有：");
    EXPECT_EQ(boxPopUp->SecondaryString(), "酸糖");
    EXPECT_FALSE(boxPopUp->AssignedUnit());
    // The logged line is the primary and secondary text joined with nothing between them. Both
    // boxes of round 0 are checked, though only the first one's pop-up is read.
    EXPECT_TRUE(runtime.log().Contains(LogLevel::Info, "这个容器里装有：酸糖"));
    EXPECT_TRUE(runtime.log().Contains(LogLevel::Info, "这个容器里装有：甜糖"));

    const engine::Ref<Pill> pill = PlacePill(glm::vec3(0.0f, 0.03f, -0.5f), "SweetPill");
    // Gives the new pill the frame it needs to start, as the boxes had, before its texts are read.
    runtime.Step();
    const engine::Ref<UIPopUp> pillPopUp = pill->GetComponent<UIPopUp>();
    EXPECT_EQ(pillPopUp->PrimaryString(), "这粒糖果属于:");
    EXPECT_EQ(pillPopUp->SecondaryString(), "甜糖");
    EXPECT_FALSE(pillPopUp->AssignedUnit());
    EXPECT_TRUE(runtime.log().Contains(LogLevel::Info, "这粒糖果属于:甜糖"));

    // Reassigning replaces both texts and the unit at once: the checks below run without another
    // frame, and the log line must already be the latest.
    pillPopUp->AssignStrings("这粒糖果是:", "致命", Player());
    EXPECT_EQ(runtime.log().Lines().back().text, "这粒糖果是:致命");
    EXPECT_EQ(pillPopUp->PrimaryString(), "这粒糖果是:");
    EXPECT_EQ(pillPopUp->SecondaryString(), "致命");
    EXPECT_EQ(pillPopUp->AssignedUnit(), Player());
}

}  // namespace
