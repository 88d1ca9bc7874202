// When routine steps run: the first at once, waits on scaled time and frames, nesting, handles,
// stops and a frozen clock.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/TestHarness.h"

namespace {

using engine::Routine;
using Trace = std::vector<std::pair<std::string, std::int64_t>>;

// Tests compare frame numbers rather than seconds, so the expected moments are exact and need no
// tolerance.
std::int64_t Frame() {
    return engine::Time::frameCount();
}

// Marks when a routine frame is freed, to see that stopped routines release their frames.
struct FrameGuard {
    // Held by reference, so the trace must outlive the routine's frame, whose release writes to
    // it.
    Trace& trace;
    std::string name;
    ~FrameGuard() { trace.emplace_back(name + " freed", Frame()); }
};

// The coroutine frame keeps resumed as a reference, so the caller's variable must live for as long
// as the routine may still resume. Callers preset it to -1, which stands for not resumed yet.
Routine MarkAfterWait(float seconds, std::int64_t& resumed) {
    co_await engine::Wait(seconds);
    resumed = Frame();
}

Routine MarkAfterTwoWaits(float first, float second, std::int64_t& resumed) {
    co_await engine::Wait(first);
    co_await engine::Wait(second);
    resumed = Frame();
}

Routine Steps(Trace& trace) {
    trace.emplace_back("first", Frame());
    co_await engine::NextFrame();
    trace.emplace_back("second", Frame());
}

Routine CountFrames(int& frames) {
    for (;;) {
        co_await engine::NextFrame();
        ++frames;
    }
}

// The condition counts its own calls, which shows how often the engine evaluates it. It reads flag
// through the reference, so a change made by the test is seen at the next check.
Routine WaitForFlag(const bool& flag, int& checks, std::int64_t& resumed) {
    co_await engine::WaitUntil([&] {
        ++checks;
        return flag;
    });
    resumed = Frame();
}

// With frames at 0 the child does not suspend at all and runs to its end inside the parent's
// co_await.
Routine Child(Trace& trace, int frames) {
    trace.emplace_back("child begins", Frame());
    for (int i = 0; i < frames; ++i)
        co_await engine::NextFrame();
    trace.emplace_back("child ends", Frame());
}

Routine Parent(Trace& trace, int childFrames) {
    trace.emplace_back("parent begins", Frame());
    co_await Child(trace, childFrames);
    trace.emplace_back("parent resumes", Frame());
    co_await engine::NextFrame();
    trace.emplace_back("parent ends", Frame());
}

// Recurses before it traces, so level 0 is recorded first although the deepest call is the last to
// begin.
Routine InstantChain(Trace& trace, int depth) {
    if (depth > 0)
        co_await InstantChain(trace, depth - 1);
    trace.emplace_back("level " + std::to_string(depth), Frame());
}

Routine ChildWaitingSeconds(Trace& trace) {
    co_await engine::Wait(0.5f);
    trace.emplace_back("child ends", Frame());
}

Routine ParentOfWaitingChild(Trace& trace) {
    co_await ChildWaitingSeconds(trace);
    trace.emplace_back("parent resumes", Frame());
}

// The handle is taken by value, so the coroutine frame holds its own copy for as long as it waits.
Routine AwaitHandle(engine::RoutineHandle awaited, Trace& trace) {
    trace.emplace_back("waiting", Frame());
    co_await awaited;
    trace.emplace_back("resumed", Frame());
}

// Fails in its second step rather than its first, so that another routine can already be waiting
// on it when it does.
Routine Fails() {
    co_await engine::NextFrame();
    engine::Ref<engine::GameObject> none;
    // Using the empty Ref is reported as a missing GameObject and ends the routine here.
    none->SetName("unreachable");
}

// self is a reference because the handle does not exist yet when the routine is created:
// StartRoutine returns it after the first step has run. Reading it after the first NextFrame gives
// the caller time to assign it.
Routine StopsItself(enginetest::Host& host, const engine::RoutineHandle& self, Trace& trace) {
    // Lives in the coroutine frame, so its destructor runs when that frame is destroyed, even if
    // the routine is suspended and does not resume.
    FrameGuard guard{trace, "frame"};
    co_await engine::NextFrame();
    // The call returns and the step goes on to its next co_await; the routine is not resumed after
    // that.
    host.StopRoutine(self);
    trace.emplace_back("rest of the step", Frame());
    co_await engine::NextFrame();
    trace.emplace_back("never", Frame());
}

// A null root means that the test stops the chain from outside. Otherwise it points at the
// caller's handle, which is read after the first wait, when StartRoutine has filled it in.
Routine NestedChildThatMayStopTheChain(enginetest::Host& host, const engine::RoutineHandle* root,
                                       Trace& trace) {
    FrameGuard guard{trace, "child"};
    co_await engine::NextFrame();
    if (root)
        host.StopRoutine(*root);
    co_await engine::NextFrame();
    trace.emplace_back("child never", Frame());
}

Routine NestingParent(enginetest::Host& host, const engine::RoutineHandle* root, Trace& trace) {
    FrameGuard guard{trace, "parent"};
    co_await NestedChildThatMayStopTheChain(host, root, trace);
    trace.emplace_back("parent never", Frame());
}

class RoutineTiming : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        BootEmpty();
        host = &SpawnWith<enginetest::Host>("Host");
        // Seven frames make Frame() 7 when a test begins, a number that some expected traces state
        // outright.
        runtime.RunFrames(7);  // start away from time zero
    }
    enginetest::Host* host = nullptr;
};

TEST_F(RoutineTiming, FirstStepRunsInsideStartRoutineAndNextFrameResumesOneFrameLater) {
    Trace trace;
    const auto handle = host->StartRoutine(Steps(trace));
    EXPECT_EQ(trace, (Trace{{"first", 7}}));
    EXPECT_TRUE(handle.IsRunning());
    runtime.Step();
    EXPECT_EQ(trace, (Trace{{"first", 7}, {"second", 8}}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTiming, WaitResumesOnTheFirstFrameItsScaledSecondsHavePassed) {
    struct Case {
        float seconds;
        // The wait divided by the frame length, rounded up, and at least 1: 0.02 s is 1.2 frames
        // and gives 2, while 0 s still gives 1.
        std::int64_t frames;  // at 1/60 s a frame
    };
    // 0.3f is slightly more than 0.3, yet it must resume after 18 frames and not 19, so a rounding
    // error may not cost a frame.
    const std::vector<Case> cases = {{1.5f, 90},  {0.5f, 30}, {1.0f / 60.0f, 1}, {0.0f, 1},
                                     {0.001f, 1}, {0.02f, 2}, {0.3f, 18},        {2.0f, 120}};
    // Given its full size at once, because the routines hold references to its elements and
    // growing the vector could move them.
    std::vector<std::int64_t> resumed(cases.size(), -1);
    std::int64_t chained = -1;
    const std::int64_t start = Frame();
    for (std::size_t i = 0; i < cases.size(); ++i)
        host->StartRoutine(MarkAfterWait(cases[i].seconds, resumed[i]));
    // The first wait ends after 30 frames and the second takes 60 more, which gives the 90 checked
    // below. Starting the second wait a frame late would give 91.
    host->StartRoutine(MarkAfterTwoWaits(0.5f, 1.0f, chained));
    // 130 frames run past the longest case, 2 s or 120 frames, so a late resume is also recorded
    // and shows its real number.
    for (std::int64_t passed = 1; passed <= 130; ++passed) {
        runtime.Step();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            // Never early: nothing resumes before its time has fully passed.
            if (passed < cases[i].frames) {
                EXPECT_EQ(resumed[i], -1) << cases[i].seconds << " s";
            }
        }
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(resumed[i] - start, cases[i].frames) << cases[i].seconds << " s";
    }
    EXPECT_EQ(chained - start, 90) << "a wait that begins in a resumed step counts from that frame";
}

// A routine started in an Update, before the frame's routines run: even a wait that is over at
// once resumes on the next frame, never later in the frame it began in.
class StartsInUpdate final : public engine::Component {
  public:
    std::function<Routine()> make;
    void Update() override {
        if (make) {
            StartRoutine(make());
            // Cleared so that later frames start no second routine. This destroys the stored
            // function while its routine is still waiting, so the function must call a coroutine
            // that holds what it needs in its parameters, not be a capturing coroutine itself.
            make = nullptr;
        }
    }
};

TEST_F(RoutineTiming, NoWaitResumesInTheFrameItBegan) {
    const bool alreadyTrue = true;
    int checks = 0;
    const struct {
        const char* name;
        std::function<Routine(std::int64_t&)> routine;
    } cases[] = {
        {"a zero wait", [](std::int64_t& at) { return MarkAfterWait(0.0f, at); }},
        {"a wait shorter than a frame", [](std::int64_t& at) { return MarkAfterWait(0.001f, at); }},
        {"a condition already true",
         [&](std::int64_t& at) { return WaitForFlag(alreadyTrue, checks, at); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::int64_t resumed = -1;
        auto& starter = SpawnWith<StartsInUpdate>(c.name);
        // Captures the loop's locals by reference, which holds because the function runs in the
        // next Step and the routine ends in the one after, both within this pass.
        starter.make = [&] { return c.routine(resumed); };
        runtime.Step();
        // The Update of this Step started the routine before the frame's routine pass, so the wait
        // has already met one pass without resuming.
        const std::int64_t startedIn = Frame();
        EXPECT_EQ(resumed, -1);
        runtime.Step();
        EXPECT_EQ(resumed, startedIn + 1);
    }
}

TEST_F(RoutineTiming, WaitUntilIsCheckedOnceAFrameFromTheNextFrameOn) {
    bool flag = false;
    int checks = 0;
    std::int64_t resumed = -1;
    host->StartRoutine(WaitForFlag(flag, checks, resumed));
    EXPECT_EQ(checks, 0) << "not checked in the frame the wait began";
    runtime.RunFrames(5);
    EXPECT_EQ(checks, 5);
    EXPECT_EQ(resumed, -1);
    flag = true;
    // The sixth check finds the flag set and resumes the routine in that same frame.
    runtime.Step();
    EXPECT_EQ(resumed, Frame());
    EXPECT_EQ(checks, 6);
    runtime.RunFrames(3);
    EXPECT_EQ(checks, 6) << "a finished wait is not checked again";

    // Already true: still resumes on the next frame, never inside StartRoutine.
    int checksAtOnce = 0;
    std::int64_t resumedAtOnce = -1;
    host->StartRoutine(WaitForFlag(flag, checksAtOnce, resumedAtOnce));
    EXPECT_EQ(resumedAtOnce, -1);
    runtime.Step();
    EXPECT_EQ(resumedAtOnce, Frame());
    EXPECT_EQ(checksAtOnce, 1);
}

TEST_F(RoutineTiming, NestedRoutineStartsAtOnceAndItsParentResumesTheFrameItEnds) {
    for (const int childFrames : {0, 1, 3}) {
        Trace trace;
        const std::int64_t s = Frame();
        const auto handle = host->StartRoutine(Parent(trace, childFrames));
        // The parent ends childFrames + 1 frames after the start, so this runs one frame beyond
        // the end of the chain.
        runtime.RunFrames(childFrames + 2);
        // In the last pass s is 12 and the child waits 3 frames, so the child ends and the parent
        // resumes at 15, and the parent ends at 16.
        const std::int64_t end = s + childFrames;
        EXPECT_EQ(trace, (Trace{{"parent begins", s},
                                {"child begins", s},
                                {"child ends", end},
                                {"parent resumes", end},
                                {"parent ends", end + 1}}))
            << "child waiting " << childFrames << " frames";
        EXPECT_FALSE(handle.IsRunning());
    }

    Trace chain;
    const auto chainHandle = host->StartRoutine(InstantChain(chain, 3));
    EXPECT_EQ(chain, (Trace{{"level 0", Frame()},
                            {"level 1", Frame()},
                            {"level 2", Frame()},
                            {"level 3", Frame()}}))
        << "children that never wait lose no frame";
    EXPECT_FALSE(chainHandle.IsRunning());

    Trace seconds;
    const std::int64_t s = Frame();
    host->StartRoutine(ParentOfWaitingChild(seconds));
    // The child's 0.5 s take 30 frames; the one extra frame would reveal a parent that resumes a
    // frame after its child.
    runtime.RunFrames(31);
    EXPECT_EQ(seconds, (Trace{{"child ends", s + 30}, {"parent resumes", s + 30}}));
}

TEST_F(RoutineTiming, AwaitingAHandleResumesWhenThatRoutineEnds) {
    // Ends by itself: the waiter goes on in the same frame.
    std::int64_t awaitedEnd = -1;
    const auto awaited = host->StartRoutine(MarkAfterWait(0.25f, awaitedEnd));
    Trace finished;
    const auto waiter = host->StartRoutine(AwaitHandle(awaited, finished));
    // 0.25 s take 15 frames, so 20 are enough for both routines to end.
    runtime.RunFrames(20);
    ASSERT_NE(awaitedEnd, -1);
    EXPECT_EQ(finished, (Trace{{"waiting", 7}, {"resumed", awaitedEnd}}));
    EXPECT_FALSE(waiter.IsRunning());

    // Already over: no wait at all.
    Trace over;
    // There is no Step between this call and the check: awaiting an ended routine does not
    // suspend, so both entries are made inside StartRoutine.
    host->StartRoutine(AwaitHandle(awaited, over));
    EXPECT_EQ(over, (Trace{{"waiting", Frame()}, {"resumed", Frame()}}));

    // Stopped between frames: the waiter goes on in the next frame's routine pass.
    std::int64_t never = -1;
    // 100 s are far longer than the test runs, so StopRoutine is what ends this routine.
    const auto stopped = host->StartRoutine(MarkAfterWait(100.0f, never));
    Trace afterStop;
    host->StartRoutine(AwaitHandle(stopped, afterStop));
    runtime.RunFrames(2);
    host->StopRoutine(stopped);
    runtime.Step();
    EXPECT_EQ(afterStop.back(), (std::pair<std::string, std::int64_t>{"resumed", Frame()}));

    // Failed: an ended routine all the same.
    const auto failing = host->StartRoutine(Fails());
    Trace afterFailure;
    host->StartRoutine(AwaitHandle(failing, afterFailure));
    // The failure and the waiter's resume both fall in this one frame.
    runtime.Step();
    EXPECT_EQ(afterFailure.back(), (std::pair<std::string, std::int64_t>{"resumed", Frame()}));
    EXPECT_EQ(ErrorsContaining("missing GameObject"), 1u);
}

TEST_F(RoutineTiming, StopRoutineByHandleFromOutside) {
    int frames = 0;
    const auto handle = host->StartRoutine(CountFrames(frames));
    runtime.RunFrames(3);
    EXPECT_EQ(frames, 3);
    host->StopRoutine(handle);
    EXPECT_FALSE(handle.IsRunning());
    runtime.RunFrames(3);
    EXPECT_EQ(frames, 3);
    host->StopRoutine(handle);  // again, and a handle to nothing: both harmless
    host->StopRoutine(engine::RoutineHandle());
    EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(RoutineTiming, StopRoutineFromInsideItselfEndsItAfterTheCurrentStep) {
    Trace trace;
    engine::RoutineHandle self;
    self = host->StartRoutine(StopsItself(*host, self, trace));
    runtime.Step();
    const std::int64_t stoppedIn = Frame();
    EXPECT_FALSE(self.IsRunning());
    runtime.RunFrames(3);
    // The guard reports after the rest of the step, in the same frame: the coroutine frame is kept
    // until the running step is over, then freed without waiting for another Step.
    EXPECT_EQ(trace, (Trace{{"rest of the step", stoppedIn}, {"frame freed", stoppedIn}}));
}

TEST_F(RoutineTiming, StoppingANestedChainFreesEveryFrameAndResumesNone) {
    for (const bool fromInsideChild : {false, true}) {
        Trace trace;
        engine::RoutineHandle root;
        root = host->StartRoutine(NestingParent(*host, fromInsideChild ? &root : nullptr, trace));
        // Brings the child past its first wait. In the second pass the child stops the chain in
        // this Step; in the first the test does so just afterwards, before another frame begins,
        // so the same frame number is expected either way.
        runtime.Step();
        if (!fromInsideChild)
            host->StopRoutine(root);
        const std::int64_t stoppedIn = Frame();
        EXPECT_FALSE(root.IsRunning()) << "from inside the child: " << fromInsideChild;
        runtime.RunFrames(3);
        // The inner frame is freed before the outer one that awaits it, and neither "never" entry
        // appears.
        EXPECT_EQ(trace, (Trace{{"child freed", stoppedIn}, {"parent freed", stoppedIn}}))
            << "from inside the child: " << fromInsideChild;
    }
}

TEST_F(RoutineTiming, TimeScaleZeroFreezesScaledWaitsAndFixedStepsUntilRestored) {
    Spawn("Clock").AddComponent<enginetest::Probe>();
    std::int64_t resumed = -1;
    int frames = 0;
    const std::int64_t start = Frame();
    host->StartRoutine(MarkAfterWait(1.0f, resumed));
    host->StartRoutine(CountFrames(frames));
    runtime.RunFrames(30);

    engine::Time::SetTimeScale(0.0f);
    // Taken after the clock is frozen, so that every later fixed step would count as a difference.
    const auto fixedBefore = HookCount("Clock", "FixedUpdate");
    runtime.RunFrames(300);
    EXPECT_EQ(resumed, -1);
    EXPECT_EQ(HookCount("Clock", "FixedUpdate"), fixedBefore);
    EXPECT_EQ(frames, 330) << "frame waits do not depend on the time scale";

    engine::Time::SetTimeScale(1.0f);
    // 30 of the wait's 60 frames passed before the freeze, so 29 more leave it one frame short and
    // the next Step completes it. 30 + 300 + 30 gives the 360 checked below.
    runtime.RunFrames(29);
    EXPECT_EQ(resumed, -1);
    runtime.Step();
    EXPECT_EQ(resumed - start, 360);
    EXPECT_GT(HookCount("Clock", "FixedUpdate"), fixedBefore);
}

}  // namespace
