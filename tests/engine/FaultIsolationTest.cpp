// A missing reference used in a hook, a routine step or a wait condition is logged, naming what
// is missing, and abandons only that call or routine; the rest of the game goes on.
#include <cstddef>
#include <ostream>
#include <string>

#include "tests/engine/TestHarness.h"

namespace {

using engine::Ref;
using engine::Routine;
using enginetest::Probe;

// Each value picks the one place where Faulty uses its target, so a case has a single source of
// faults.
enum class Where { Awake, Start, Update, FirstRoutineStep, RoutineStep, NestedRoutine, WaitUntil };

// Uses its target at the place chosen by where_ and leaves flags and counters behind. The test
// reads them to see which code ran before, after and beside the fault.
class Faulty : public engine::Component {
  public:
    Faulty(Where where, Ref<Probe> target) : where_(where), target_(target) {}

    bool pastFault = false;  // code after the faulty use ran
    bool parentResumed = false;
    bool enabledCalled = false;
    bool started = false;
    bool startFinished = false;
    int updates = 0;
    int lateUpdates = 0;

    void Awake() override {
        if (where_ == Where::Awake)
            Use();
    }
    void OnEnable() override { enabledCalled = true; }
    void Start() override {
        started = true;
        if (where_ == Where::Start)
            Use();
        if (where_ == Where::FirstRoutineStep)
            StartRoutine(FaultyAtOnce());
        if (where_ == Where::RoutineStep)
            StartRoutine(FaultyStep());
        if (where_ == Where::NestedRoutine)
            StartRoutine(ParentOfFaultyStep());
        if (where_ == Where::WaitUntil)
            StartRoutine(FaultyCondition());
        // In the Start case the fault leaves the call at Use, before this line. In the routine
        // cases, getting here shows that StartRoutine returned although its routine fails.
        startFinished = where_ != Where::Start;
    }
    void Update() override {
        // Counted before the faulty use, so a frame whose Update is abandoned still counts: three
        // frames give 3.
        ++updates;
        if (where_ == Where::Update)
            Use();
    }
    void LateUpdate() override { ++lateUpdates; }

  private:
    // The arrow on target_ is the faulty use, and the result is thrown away. pastFault stays false
    // only if the call is abandoned there.
    void Use() {
        (void)target_->enabled();
        pastFault = true;
    }
    // Fails before its first wait. The co_await after Use is still needed, since it is what makes
    // this function a coroutine.
    Routine FaultyAtOnce() {
        Use();
        co_await engine::NextFrame();
    }
    // Waits a frame first, so the fault comes when the routine is resumed, after Start has
    // returned.
    Routine FaultyStep() {
        co_await engine::NextFrame();
        Use();
    }
    // The fault happens in the awaited routine, and parentResumed would show the parent carrying
    // on after it.
    Routine ParentOfFaultyStep() {
        co_await FaultyStep();
        parentResumed = true;
    }
    // Here the missing reference is used inside the condition, not in the routine's own body.
    // pastFault is set only if the wait ends normally.
    Routine FaultyCondition() {
        co_await engine::WaitUntil([this] { return target_->enabled(); });
        pastFault = true;
    }

    Where where_;
    Ref<Probe> target_;
};

struct FaultCase {
    const char* name;
    Where where;
    bool destroyedTarget;  // else a reference that was never set
    const char* context;   // how the log line names the abandoned call
};
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

class FaultIsolation : public enginetest::EngineTest,
                       public testing::WithParamInterface<FaultCase> {};

TEST_P(FaultIsolation, MissingReferenceIsLoggedAndAbandonsOnlyThatCall) {
    const FaultCase& c = GetParam();
    BootEmpty();
    // The control object: it has no part in the fault, so its Update count shows whether the rest
    // of the scene keeps running.
    Spawn("Bystander").AddComponent<Probe>();
    Ref<Probe> target;
    // The target is destroyed and a frame stepped before Faulty exists. The reference then tests
    // false, yet the message expected below still names 'Victim'.
    if (c.destroyedTarget) {
        target = Spawn("Victim").AddComponent<Probe>();
        engine::Destroy(target->gameObject());
        runtime.Step();
        ASSERT_FALSE(target);
    }
    // The step above runs only for a destroyed target, so the count is compared with this starting
    // value and not with a fixed number.
    const auto updatesBefore = HookCount("Bystander", "Update");
    Faulty& faulty = Spawn("Culprit").AddComponent<Faulty>(c.where, target);
    runtime.RunFrames(3);

    const auto errors = Errors();
    // Three frames run, so a fault in Update is logged three times. The other places are reached
    // once, or their routine ends with the fault.
    const std::size_t expected = c.where == Where::Update ? 3 : 1;  // Update fails each frame
    ASSERT_EQ(errors.size(), expected) << ErrorText();
    const std::string missing = c.destroyedTarget
                                    ? "missing Probe: Probe on 'Victim' has been destroyed"
                                    : "missing Probe: the reference is none";
    EXPECT_NE(errors.front().find(missing), std::string::npos) << errors.front();
    EXPECT_NE(errors.front().find(c.context), std::string::npos) << errors.front();

    EXPECT_FALSE(faulty.pastFault);
    EXPECT_FALSE(faulty.parentResumed) << "a failed nested routine ends its whole chain";
    // Everything else of the component and the scene goes on.
    EXPECT_TRUE(faulty.enabledCalled);
    EXPECT_TRUE(faulty.started);
    EXPECT_EQ(faulty.startFinished, c.where != Where::Start)
        << "a failed routine start returns to its caller";
    EXPECT_EQ(faulty.updates, 3);
    EXPECT_EQ(faulty.lateUpdates, 3);
    EXPECT_EQ(HookCount("Bystander", "Update"), updatesBefore + 3);
}

// A fault in a hook is logged with the hook's name, one in a routine with "routine on" and the
// component that started it. UpdateWithNone is the only row whose reference was never set, so it
// covers the "is none" wording.
INSTANTIATE_TEST_SUITE_P(
    EveryCallback, FaultIsolation,
    testing::Values(
        FaultCase{"Awake", Where::Awake, true, "Faulty on 'Culprit' Awake: "},
        FaultCase{"Start", Where::Start, true, "Faulty on 'Culprit' Start: "},
        FaultCase{"Update", Where::Update, true, "Faulty on 'Culprit' Update: "},
        FaultCase{"UpdateWithNone", Where::Update, false, "Faulty on 'Culprit' Update: "},
        FaultCase{"FirstRoutineStep", Where::FirstRoutineStep, true,
                  "routine on Faulty on 'Culprit'"},
        FaultCase{"RoutineStep", Where::RoutineStep, true, "routine on Faulty on 'Culprit'"},
        FaultCase{"NestedRoutine", Where::NestedRoutine, true, "routine on Faulty on 'Culprit'"},
        FaultCase{"WaitUntil", Where::WaitUntil, true, "routine on Faulty on 'Culprit'"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
