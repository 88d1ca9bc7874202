// A pill under the pointer, chosen, carried to its taker, swallowed, and its effects.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "game/Scripts/Bump.h"
#include "tests/game/PillTestHarness.h"

namespace {

using engine::LogLevel;
using pilltest::kWithinFrame;
using pilltest::PillTest;

// Puts single pills on the match table and follows each one from hover through choice, carrying
// and swallowing to its effects on the unit that takes it. The steps are read from outside: the
// body's kinematic flag shows the hover, the round's animation flag and the grab point show the
// choice, and the mesh, veins target and tolerance show the rest. Pointer tests must first hand
// the turn to the player, because hover and click are ignored otherwise. The later tests skip the
// pointer and call ChoosePill or the effects routine directly on the pill.
const glm::vec3 kHere{0.0f, 0.03f, -0.5f};
const glm::vec3 kNeighbour{0.15f, 0.03f, -0.5f};  // inside the hover push's 0.5 radius
// 0.8 from kHere, so outside the 0.5 push radius and a control for kNeighbour.
const glm::vec3 kFarAway{0.8f, 0.03f, -0.5f};

// The velocity a pill first moves with over the next frames, or zero when it stays still.
glm::vec3 FirstMove(engine::Runtime& runtime, const engine::Ref<Pill>& pill, int frames) {
    // Steps before it reads, so the speed a pill already had at the call is not what counts.
    for (int i = 0; i < frames; ++i) {
        runtime.Step();
        const glm::vec3 v = pill->RB()->velocity();
        if (glm::length(v) > 0.01f)
            return v;
    }
    // An exact zero, not the small leftover speed, so callers can compare with ==.
    return glm::vec3(0.0f);
}

TEST_F(PillTest, HoverFreezesThePillAndPushesItsNeighboursAndAClickOnItTakesIt) {
    Boot("Match");
    Rounds()->PlayersTurn();
    const engine::Ref<Pill> pill = PlacePill(kHere);
    const engine::Ref<Pill> neighbour = PlacePill(kNeighbour);
    const engine::Ref<Pill> farAway = PlacePill(kFarAway);
    runtime.RunFor(0.5);  // they settle on the table

    PointAt(pill->transform().position());
    EXPECT_TRUE(pill->RB()->isKinematic());
    // The pills are at rest by now, so a speed above the threshold comes from the push and not
    // from the fall onto the table.
    const glm::vec3 push = FirstMove(runtime, neighbour, 4);
    EXPECT_GT(push.y, 0.1f);  // up and away from the hovered pill
    EXPECT_GT(push.x, 0.0f);
    EXPECT_EQ(FirstMove(runtime, farAway, 4), glm::vec3(0.0f));

    PointAway();
    // Leaving gives the pill back to physics; without this it would hang frozen after every hover.
    EXPECT_FALSE(pill->RB()->isKinematic());

    // Back over it: having left it once does not cost the next click.
    PointAt(pill->transform().position());
    EXPECT_TRUE(pill->RB()->isKinematic());
    Tap();
    // Counted over the whole log, so 1 also rules out a second take from the same click.
    EXPECT_EQ(runtime.log().Count(LogLevel::Info, "真正使用"), 1u);
    EXPECT_TRUE(Rounds()->AnimationPlaying());
    // The pill is at the grab point as soon as the click is handled; the waits of the sequence
    // come after that.
    EXPECT_LT(glm::distance(pill->transform().position(), Player()->GrabPosition()->position()),
              1e-5f);
    EXPECT_EQ(Errors(), 0u) << ErrorText();
}

// A release counts only as the end of a click on the pill: a press that began elsewhere, or
// one dragged off the pill and back, takes nothing.
TEST_F(PillTest, OnlyAPressAndReleaseOverThePillWithoutLeavingItTakesIt) {
    Boot("Match");
    Rounds()->PlayersTurn();
    const engine::Ref<Pill> pill = PlacePill(kHere);
    runtime.RunFor(0.5);

    struct Gesture {
        const char* name;
        std::function<void()> make;
    };
    // The gestures run in turn on the same pill in the same scene, so each must leave it untaken
    // and unfrozen enough for the next one to find it on the table.
    const std::vector<Gesture> ignored = {
        {"pressed away, released over it",
         [&] {
             PointAway();
             Pointer().PressPointer();
             runtime.Step();
             PointAt(pill->transform().position());
             Pointer().ReleasePointer();
             runtime.Step();
         }},
        {"pressed over it, dragged off and back, released",
         [&] {
             PointAt(pill->transform().position());
             Pointer().PressPointer();
             runtime.Step();
             // The pointer is over the pill at both the press and the release here; only leaving
             // in between spoils the click.
             PointAway();
             PointAt(pill->transform().position());
             Pointer().ReleasePointer();
             runtime.Step();
         }},
        {"pressed over it, released away",
         [&] {
             PointAt(pill->transform().position());
             Pointer().PressPointer();
             runtime.Step();
             PointAway();
             Pointer().ReleasePointer();
             runtime.Step();
         }},
    };
    for (const auto& gesture : ignored) {
        SCOPED_TRACE(gesture.name);
        gesture.make();
        // The count covers the log since the start, so a take by an earlier gesture would show up
        // here too.
        EXPECT_EQ(runtime.log().Count(LogLevel::Info, "真正使用"), 0u);
        EXPECT_FALSE(Rounds()->AnimationPlaying());
    }

    // Pressed and released over it over two frames: a click.
    PointAt(pill->transform().position());
    // Also the control for the cases above: the same pill can still be taken, so the zeros came
    // from the gestures, and an earlier spoiled press does not linger.
    Pointer().PressPointer();
    runtime.Step();
    Pointer().ReleasePointer();
    runtime.Step();
    EXPECT_EQ(runtime.log().Count(LogLevel::Info, "真正使用"), 1u);
    EXPECT_TRUE(Rounds()->AnimationPlaying());
    EXPECT_EQ(Errors(), 0u) << ErrorText();
}

// Outside the player's turn, or while an animation plays, the pointer neither freezes nor
// pushes, a release does nothing, and a leave is noted but does not let the pill go.
class PillGuardTest : public PillTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PillGuardTest, WhenTheGuardFailsHoverAndReleaseDoNothingAndLeavingKeepsThePillFrozen) {
    // False leaves the round in set-up; true gives the player the turn but raises the animation
    // flag, so each half of the guard is tested alone.
    const bool animationPlaying = GetParam();
    Boot("Match");  // set-up: not the player's turn
    if (animationPlaying) {
        Rounds()->PlayersTurn();
        Rounds()->SetAnimationPlaying(true);
    }
    const engine::Ref<Pill> pill = PlacePill(kHere);
    const engine::Ref<Pill> neighbour = PlacePill(kNeighbour);
    runtime.RunFor(0.5);

    PointAt(pill->transform().position());
    EXPECT_FALSE(pill->RB()->isKinematic());
    // The same offset gets a clear push in the hover test, so stillness here is due to the guard.
    EXPECT_EQ(FirstMove(runtime, neighbour, 4), glm::vec3(0.0f));

    Tap();
    EXPECT_EQ(runtime.log().Count(LogLevel::Info, "真正使用"), 0u);
    // The tap must neither raise the flag in set-up nor clear the one raised above.
    EXPECT_EQ(Rounds()->AnimationPlaying(), animationPlaying);
    EXPECT_GT(glm::distance(pill->transform().position(), Player()->GrabPosition()->position()),
              1.0f);

    // Frozen by hand, since the hover did not do it: this is the state of a pill that was hovered
    // before the guard closed.
    pill->RB()->SetIsKinematic(true);
    PointAway();
    EXPECT_TRUE(pill->RB()->isKinematic());
    EXPECT_EQ(Errors(), 0u) << ErrorText();
}

INSTANTIATE_TEST_SUITE_P(Cases, PillGuardTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names.
                             return std::string(info.param ? "AnimationPlaying" : "SetUp");
                         });

// The swallowing sequence: the player's waits are 0.3, 0.25 and 0.25 s before the effects,
// the enemy's 0.5, 0.75 and 0.25 s; the safe pill's vital effect comes 2.5 s into the effects
// and the turn passes 1 s after they end.
struct SwallowCase {
    const char* name;
    bool player;
    // Seconds from the choice to eating, from eating to the hidden mesh, and from there to the
    // first effect.
    double carry, eat, swallow;
    RoundStates next;
};
// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const SwallowCase& c, std::ostream* os) {
    *os << c.name;
}

class PillSwallowTest : public PillTest, public ::testing::WithParamInterface<SwallowCase> {};

TEST_P(PillSwallowTest, TheSequenceKeepsItsTimingsAndPassesTheTurnAfterTheEffects) {
    const SwallowCase& c = GetParam();
    Boot("Match");
    const engine::Ref<Pill> pill = PlacePill(kHere);  // a safe sour pill: tolerance -1, veins
    PlacePill(kFarAway, "SweetPill");                 // so that the turn passes
    runtime.RunFor(0.3);
    const engine::Ref<Unit> taker = c.player ? Player() : Enemy();
    const float veins = taker->CurrentVeinsTarget();
    const std::int32_t tolerance = taker->CurrentTolerance();

    double start = 0.0;
    // The enemy's pill is chosen by a direct call, because the pointer counts only in the player's
    // turn.
    if (c.player) {
        Rounds()->PlayersTurn();
        PointAt(pill->transform().position());
        Tap();
    } else {
        Rounds()->EnemysTurn();
        pill->ChoosePill();
    }
    // Read after the choice, so frames spent pointing are not counted as carrying.
    start = Now();
    EXPECT_TRUE(Rounds()->AnimationPlaying());
    EXPECT_TRUE(pill->RB()->isKinematic());
    EXPECT_LT(glm::distance(pill->transform().position(), taker->GrabPosition()->position()),
              1e-5f);
    const RoundStates turn = State();

    // Each wait begins where the last one ended, so the steps must come in this order. From the
    // choice, the player eats at 0.3 s, the mesh goes at 0.55, effects start at 0.8, tolerance
    // drops at 3.3 and the turn passes at 4.8; for the enemy it is 0.5, 1.25, 1.5, 4.0 and 5.5.
    const double eat = TimeWhen([&] { return Eating(taker); });
    EXPECT_NEAR(eat - start, c.carry, kWithinFrame);
    EXPECT_TRUE(pill->MeshRenderer()->enabled());

    const double swallowed = TimeWhen([&] { return !pill->MeshRenderer()->enabled(); });
    EXPECT_NEAR(swallowed - eat, c.eat, kWithinFrame);
    EXPECT_FALSE(Eating(taker));

    // The veins target rises as soon as the effects begin, which makes it the marker for their
    // start.
    const double effects = TimeWhen([&] { return taker->CurrentVeinsTarget() > veins; });
    EXPECT_NEAR(effects - swallowed, c.swallow, kWithinFrame);

    const double vital = TimeWhen([&] { return taker->CurrentTolerance() != tolerance; });
    EXPECT_NEAR(vital - effects, 2.5, kWithinFrame);
    EXPECT_EQ(taker->CurrentTolerance(), tolerance - 1);
    // The tolerance has changed but the turn has not passed yet: the other side must not act
    // during the effects.
    EXPECT_EQ(State(), turn);

    // The tolerance change holds 0.5 s, then the turn passes 1 s later.
    const double passed = TimeWhen([&] { return State() != turn; });
    EXPECT_NEAR(passed - vital, 1.5, kWithinFrame);
    EXPECT_EQ(State(), c.next);
    // The reference turns false once the pill is destroyed, which has happened by the time the
    // turn passes; only the far pill is left.
    EXPECT_FALSE(pill);
    EXPECT_EQ(Pills()->CurrentPills().size(), 1u);
    EXPECT_EQ(Errors(), 0u) << ErrorText();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PillSwallowTest,
    ::testing::Values(SwallowCase{"Player", true, 0.3, 0.25, 0.25, RoundStates::EnemysTurn},
                      SwallowCase{"Enemy", false, 0.5, 0.75, 0.25, RoundStates::PlayersTurn}),
    [](const ::testing::TestParamInfo<SwallowCase>& info) { return std::string(info.param.name); });

TEST_F(PillTest, SwallowingTheLastPillLeadsToTheItemOfferAndNeverToTheOtherSidesTurn) {
    Boot("Match");
    Rounds()->PlayersTurn();
    const engine::Ref<Pill> pill = PlacePill(kHere);
    runtime.RunFor(0.3);
    PointAt(pill->transform().position());
    Tap();

    std::vector<RoundStates> seen;
    // The condition doubles as a probe: it notes the round state at each check, so a brief enemy
    // turn before the item offer would be caught, which the final state alone would hide.
    EXPECT_GT(TimeWhen([&] {
                  seen.push_back(State());
                  return !pill;
              }),
              0.0);
    EXPECT_EQ(State(), RoundStates::OfferItems);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), RoundStates::EnemysTurn), 0);
    EXPECT_EQ(runtime.log().Count(LogLevel::Info, "敌人回合"), 0u);
    EXPECT_TRUE(Pills()->CurrentPills().empty());
    // A flag left up would block the pointer and later choices.
    EXPECT_FALSE(Rounds()->AnimationPlaying());
    EXPECT_EQ(Errors(), 0u) << ErrorText();
}

TEST_F(PillTest, ChoosePillStrikesThePillFromBothUnitsListsAndStartsNothingWhileAnAnimationPlays) {
    Boot("Match");
    Rounds()->PlayersTurn();
    const engine::Ref<Pill> pill = PlacePill(kHere);
    const engine::Ref<Pill> other = PlacePill(kFarAway);
    Enemy()->AddKnownKillerPill(pill);
    // Every copy has to go: the list holds pill, pill, other and must end as just other.
    Enemy()->AddKnownKillerPill(pill);  // tested twice
    Enemy()->AddKnownKillerPill(other);
    Enemy()->AddKnownSafePill(pill);
    Player()->AddKnownSafePill(pill);
    Player()->AddKnownSafePill(other);
    runtime.RunFor(0.3);
    const glm::vec3 onTable = pill->transform().position();

    const AnimationHold elsewhere = Rounds()->SetAnimationPlaying(true);
    // The lists are struck even though the raised flag stops the sequence, so a blocked call still
    // has this effect.
    pill->ChoosePill();
    EXPECT_EQ(Enemy()->KnownKillerPills(), std::vector<engine::Ref<Pill>>{other});
    EXPECT_TRUE(Enemy()->KnownSafePills().empty());
    EXPECT_EQ(Player()->KnownSafePills(), std::vector<engine::Ref<Pill>>{other});

    // Longer than the player's 0.3 + 0.25 + 0.25 = 0.8 s up to the effects, so a sequence started
    // by mistake would have moved and hidden the pill by now.
    runtime.RunFor(1.0);
    EXPECT_LT(glm::distance(pill->transform().position(), onTable), 0.01f);
    EXPECT_FALSE(pill->RB()->isKinematic());
    EXPECT_TRUE(pill->MeshRenderer()->enabled());
    EXPECT_FALSE(Eating(Player()));
    EXPECT_EQ(Pills()->CurrentPills().size(), 2u);

    // With the flag clear it starts at once, and still strikes the lists.
    Rounds()->SetAnimationPlaying(false, elsewhere);
    // The one list of the four that the blocked call above did not cover.
    Player()->AddKnownKillerPill(pill);
    pill->ChoosePill();
    EXPECT_TRUE(Rounds()->AnimationPlaying());
    EXPECT_TRUE(Player()->KnownKillerPills().empty());
    EXPECT_EQ(Errors(), 0u) << ErrorText();
}

TEST_F(PillTest, TheEffectsGrowTheBodyAtOnceAndTheVitalEffectStartsTwoAndAHalfSecondsLater) {
    Boot("Match");
    const engine::Ref<Pill> pill = PlacePill(kHere);  // safe sour: veins, bumps, tolerance -1
    runtime.Step();
    const engine::Ref<Unit> unit = Player();
    const std::int32_t tolerance = unit->CurrentTolerance();
    // Summed over all bumps, so the check does not depend on which of them grow or how the growth
    // is shared out.
    const auto bumpTargets = [&] {
        float sum = 0.0f;
        for (const auto& bump : unit->Bumps())
            sum += bump->TargetScale();
        return sum;
    };

    const double start = Now();
    // The routine runs up to its first wait inside this call: the targets below are read without a
    // frame in between.
    pill->StartRoutine(pill->PerformPillEffects(unit));
    EXPECT_FLOAT_EQ(unit->CurrentVeinsTarget(), 0.1f);
    EXPECT_FLOAT_EQ(bumpTargets(), 0.4f);

    const double vital = TimeWhen([&] { return unit->CurrentTolerance() != tolerance; });
    EXPECT_NEAR(vital - start, 2.5, kWithinFrame);
    EXPECT_EQ(unit->CurrentTolerance(), tolerance - 1);
    EXPECT_EQ(Errors(), 0u) << ErrorText();
}

// Which vital effect a pill has: the killer flag wins, then the health flag, else the kind's
// tolerance influence; the vaccine only cancels a tolerance change.
struct VitalCase {
    const char* name;
    bool killer, health, vaccine;
    // Differences from the values read just before the effects, not absolute values.
    int healthChange, toleranceChange;
    bool vaccineAfter;
};
void PrintTo(const VitalCase& c, std::ostream* os) {
    *os << c.name;
}

class PillVitalTest : public PillTest, public ::testing::WithParamInterface<VitalCase> {};

TEST_P(PillVitalTest, TheVitalEffectFollowsThePillsFlags) {
    const VitalCase& c = GetParam();
    Boot("Match");
    const engine::Ref<Pill> pill = PlacePill(kHere);
    if (c.killer)
        pill->SetAsKillerPill();
    // Not an else: a pill can carry both flags, which the case of killer against health needs.
    if (c.health)
        pill->SetAsHealthPill();
    const engine::Ref<Unit> unit = Player();
    if (c.vaccine)
        unit->SetVaccine();
    runtime.Step();
    const std::int32_t health = unit->CurrentHealth();
    const std::int32_t tolerance = unit->CurrentTolerance();

    pill->StartRoutine(pill->PerformPillEffects(unit));
    // Covers the 2.5 s before the vital effect and the 0.5 s a tolerance change holds, with time
    // to spare, so a late second change would be seen as well.
    runtime.RunFor(6.0);

    EXPECT_EQ(unit->CurrentHealth(), health + c.healthChange);
    EXPECT_EQ(unit->CurrentTolerance(), tolerance + c.toleranceChange);
    EXPECT_EQ(unit->HasVaccine(), c.vaccineAfter);
    EXPECT_FLOAT_EQ(unit->CurrentVeinsTarget(), 0.1f);  // the body effects apply to every pill
    EXPECT_EQ(Errors(), 0u) << ErrorText();
}

// The kind used here drains 1 tolerance. With the vaccine that becomes 0 and the vaccine is spent;
// a killer takes 1 health instead, leaves tolerance alone and keeps the vaccine. The health pill
// at full health changes nothing, which shows that its flag replaces the drain and that health
// does not go above its maximum.
INSTANTIATE_TEST_SUITE_P(
    Cases, PillVitalTest,
    ::testing::Values(VitalCase{"SafeDrainsTolerance", false, false, false, 0, -1, false},
                      VitalCase{"SafeSpendsTheVaccine", false, false, true, 0, 0, false},
                      VitalCase{"KillerCostsAHealthPoint", true, false, false, -1, 0, false},
                      VitalCase{"KillerIgnoresTheVaccine", true, false, true, -1, 0, true},
                      VitalCase{"HealthAtFullHealthStaysFull", false, true, false, 0, 0, false},
                      VitalCase{"KillerWinsOverHealth", true, true, false, -1, 0, false}),
    [](const ::testing::TestParamInfo<VitalCase>& info) { return std::string(info.param.name); });

TEST_F(PillTest, ChangeMaterialShowsKillersSadAndEveryOtherPillHappy) {
    Boot("Match");
    const engine::Ref<Pill> killer = PlacePill(kHere);
    const engine::Ref<Pill> health = PlacePill(kNeighbour);
    const engine::Ref<Pill> safe = PlacePill(kFarAway);
    killer->SetAsKillerPill();
    health->SetAsHealthPill();
    runtime.Step();
    const auto sad = engine::Resources::Load<engine::Material>("Materials/Sad");
    const auto happy = engine::Resources::Load<engine::Material>("Materials/Happy");
    for (const auto& pill : {killer, health, safe})
        pill->ChangeMaterial();
    EXPECT_EQ(killer->MeshRenderer()->sharedMaterial(), sad);
    // The health pill looks the same as a plain safe one; the material only tells killers apart.
    EXPECT_EQ(health->MeshRenderer()->sharedMaterial(), happy);
    EXPECT_EQ(safe->MeshRenderer()->sharedMaterial(), happy);
}

}  // namespace
