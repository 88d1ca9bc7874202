// Parameters drive the controller's transitions; Play jumps; wrong names are warned about.
#include <functional>

#include "tests/animation/AnimationHarness.h"

namespace animationtest {
namespace {

using engine::Animator;
using engine::LogLevel;

using AnimationStates = AnimationFixture;

// One bool drives both directions, but with different blends. Setting it puts the tray in Opened
// with the lid at y = 1 after a single step, while clearing it starts a crossfade that has to be
// followed over time.
TEST_F(AnimationStates, ABoolOpensTheTrayAtOnceAndCrossfadesItShut) {
    auto& animator = *Root("Tray").GetComponent<Animator>();
    auto& lid = *Root("Tray").transform().Find("Lid");
    runtime.Step();
    EXPECT_TRUE(animator.IsInState("Closed"));

    // The new value reads back before any step, but the states are looked at only after Step,
    // which is where the controller acts on it.
    animator.SetBool("Open", true);
    EXPECT_TRUE(animator.GetBool("Open"));
    runtime.Step();
    EXPECT_TRUE(animator.IsInState("Opened"));
    EXPECT_EQ(lid.localPosition(), glm::vec3(0, 1, 0));

    animator.SetBool("Open", false);
    runtime.Step();
    EXPECT_TRUE(animator.IsInTransition());
    // During a crossfade the current state is still the one being left and the target is the next
    // state, so Closed becomes current only when the blend has ended.
    EXPECT_EQ(animator.GetCurrentStateName(), "Opened");
    EXPECT_EQ(animator.GetNextStateName(), "Closed");
    runtime.RunFor(0.25);
    EXPECT_GT(lid.localPosition().y, 0.3f);  // half way through the 0.5 s crossfade
    EXPECT_LT(lid.localPosition().y, 0.7f);
    // The step and the two runs add up to a little over 0.55 s, past the 0.5 s blend, so the lid
    // rests at exactly zero and needs no tolerance.
    runtime.RunFor(0.3);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_TRUE(animator.IsInState("Closed"));
    EXPECT_EQ(lid.localPosition(), glm::vec3(0));
}

TEST_F(AnimationStates, ATriggerIsSpentByItsTransitionAndTheExitTimeLeadsBack) {
    auto& animator = *Root("Tray").GetComponent<Animator>();
    animator.SetTrigger("Hit");
    runtime.Step();
    EXPECT_TRUE(animator.IsInState("Shake"));
    // The two runs bracket the clip's end: 0.45 s is still inside it, and 0.1 s more makes 0.55 s.
    runtime.RunFor(0.45);
    EXPECT_TRUE(animator.IsInState("Shake"));  // its 0.5 s clip has not ended
    runtime.RunFor(0.1);
    EXPECT_TRUE(animator.IsInState("Closed"));
    // A trigger that was still set would start Shake again within these frames.
    runtime.RunFrames(5);
    EXPECT_TRUE(animator.IsInState("Closed"));  // the trigger did not stay set
}

// The rows sit on both sides of each threshold: 0.7 and 0.3 stay in Mid, while 0.71 goes to High
// and 0.29 to Low.
TEST_F(AnimationStates, FloatConditionsCompareStrictly) {
    auto& animator = AddAnimator(Spawn("Gauge"), "Anim/Gauge");
    const struct {
        float level;
        const char* state;
    } cases[] = {{0.9f, "High"}, {0.71f, "High"}, {0.7f, "Mid"}, {0.5f, "Mid"},
                 {0.3f, "Mid"},  {0.29f, "Low"},  {-4.0f, "Low"}};
    for (const auto& c : cases) {
        // The row before may have ended in High or Low, so each row starts from Mid again.
        animator.Play("Mid", 0);
        animator.SetFloat("Level", c.level);
        runtime.Step();
        EXPECT_EQ(animator.GetCurrentStateName(), c.state) << "level " << c.level;
        EXPECT_FLOAT_EQ(animator.GetFloat("Level"), c.level);
    }
    // And back again, through the states' own transitions.
    animator.SetFloat("Level", 0.5f);
    // The last row left the animator in Low, so this step is the way from Low to Mid; 0.8 and then
    // 0.5 take it to High and back.
    runtime.Step();
    EXPECT_TRUE(animator.IsInState("Mid"));
    animator.SetFloat("Level", 0.8f);
    runtime.Step();
    animator.SetFloat("Level", 0.5f);
    runtime.Step();
    EXPECT_TRUE(animator.IsInState("Mid"));
}

TEST_F(AnimationStates, PlayStartsAStateAtANormalizedTime) {
    auto& patient = Spawn("Patient");
    auto& heard = patient.AddComponent<EventLog>();
    auto& animator = AddAnimator(patient, "Anim/Idle");

    animator.Play("Patient_Idle", 0, 0.25f);
    EXPECT_FLOAT_EQ(animator.GetCurrentNormalizedTime(0), 0.25f);
    runtime.Step();
    const float normalized = animator.GetCurrentNormalizedTime(0);
    // Normalized time grows by elapsed time over clip length, so one frame adds frame() / 2. The
    // clip moves x by 2 over its length, which puts x near 0.5 here.
    EXPECT_NEAR(normalized, 0.25f + frame() / 2.0f, 1e-5f);  // a 2 s clip
    EXPECT_NEAR(patient.transform().localPosition().x, 2.0f * normalized, 1e-5f);
    EXPECT_EQ(heard.Count("Begin"), 0u);  // it started past its time-0 event

    animator.Play("Blink");  // layer -1: the first layer with that state
    EXPECT_TRUE(animator.IsInState("Blink", 1));
    EXPECT_TRUE(animator.IsInState("Patient_Idle", 0));
}

TEST_F(AnimationStates, UnknownNamesAreWarnedAboutWithTheControllerAndChangeNothing) {
    auto& animator = *Root("Tray").GetComponent<Animator>();
    const struct {
        const char* what;
        std::function<void(Animator&)> act;
        const char* fragment;
    } cases[] = {
        {"SetBool", [](Animator& a) { a.SetBool("Opn", true); }, "no parameter 'Opn'"},
        {"GetFloat", [](Animator& a) { EXPECT_EQ(a.GetFloat("Level"), 0.0f); },
         "no parameter 'Level'"},
        {"wrong type", [](Animator& a) { a.SetFloat("Open", 1.0f); },
         "parameter 'Open' is a bool, not a float"},
        {"SetTrigger", [](Animator& a) { a.SetTrigger("Kick"); }, "no parameter 'Kick'"},
        {"Play", [](Animator& a) { a.Play("Flying", 0, 0.5f); }, "no state 'Flying'"},
        {"Play layer", [](Animator& a) { a.Play("Closed", 3); }, "no layer 3"},
    };
    for (const auto& c : cases) {
        // Clearing first makes the count of one belong to this row's call alone.
        runtime.log().Clear();
        c.act(animator);
        EXPECT_EQ(LinesWith(LogLevel::Warning, {c.fragment, "Anim/Tray", "'Tray'"}), 1u) << c.what;
        // A wrong value that got through would move the state only in a step, so one is run before
        // the state is checked.
        runtime.Step();
        EXPECT_TRUE(animator.IsInState("Closed")) << c.what;
        EXPECT_FALSE(animator.GetBool("Open")) << c.what;
    }
}

}  // namespace
}  // namespace animationtest
