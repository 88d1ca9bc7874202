// Clip events call their hooks once each time the playhead passes them, in scaled time.
#include "tests/animation/AnimationHarness.h"

namespace animationtest {
namespace {

using engine::LogLevel;

using AnimationEvents = AnimationFixture;

// Runs a 2 s loop through a pause and checks which events fired, in what order and when.
TEST_F(AnimationEvents, EachPassFiresOnceInOrderAndAPauseHoldsEverything) {
    auto& patient = Spawn("Patient");
    auto& heard = patient.AddComponent<EventLog>();
    auto& animator = AddAnimator(patient, "Anim/Idle");  // 2 s loop: Begin at 0, Ping at 1
    // Event times below are measured from here, since the clock need not be at 0 once the scene
    // has booted.
    const double start = engine::Time::time();

    runtime.Step();
    ASSERT_EQ(heard.Count("Begin"), 1u);  // as the state starts
    ASSERT_TRUE(runtime.RunUntil([&] { return heard.Count("Ping") == 1; }, 2.0));

    engine::Time::SetTimeScale(0.0f);
    const float held = animator.GetCurrentNormalizedTime();
    const glm::vec3 pose = patient.transform().localPosition();
    // At time scale 0 the frames still run but scaled time stands still, so the two calls so far,
    // the playhead and the pose must be exactly unchanged.
    runtime.RunFrames(120);
    EXPECT_EQ(heard.calls.size(), 2u);
    EXPECT_EQ(animator.GetCurrentNormalizedTime(), held);
    EXPECT_EQ(patient.transform().localPosition(), pose);
    engine::Time::SetTimeScale(1.0f);

    // 3.5 s lies midway between Ping at 3 and the next Begin at 4, so a frame more or less cannot
    // change the expected four calls.
    runtime.RunUntil([&] { return engine::Time::time() - start >= 3.5; }, 10.0);
    const struct {
        const char* hook;
        double at;
    } expected[] = {{"Begin", 0.0}, {"Ping", 1.0}, {"Begin", 2.0}, {"Ping", 3.0}};
    // Must stop the test on a mismatch, because the loop indexes expected by the number of calls
    // heard.
    ASSERT_EQ(heard.calls.size(), std::size(expected));
    for (std::size_t i = 0; i < heard.calls.size(); ++i) {
        EXPECT_EQ(heard.calls[i].hook, expected[i].hook);
        // Heard in the frame whose step passed the event's time.
        const double at = heard.calls[i].time - start;
        EXPECT_GE(at, expected[i].at - engine::kTimeTolerance) << i;
        EXPECT_LE(at, expected[i].at + frame() + engine::kTimeTolerance) << i;
    }
}

TEST_F(AnimationEvents, AFaultingHookIsLoggedAndTheAnimatorGoesOn) {
    auto& patient = Spawn("Patient");
    patient.AddComponent<Thrower>();
    auto& heard = patient.AddComponent<EventLog>();
    auto& animator = AddAnimator(patient, "Anim/Idle");
    auto& lone = Spawn("Lone");  // its only receiver of "Ping" faults
    lone.AddComponent<Thrower>();
    AddAnimator(lone, "Anim/Idle");

    // 1.1 s takes the playhead past the first Ping at 1 s only; the further 2 s below reach 3.1 s,
    // past the second at 3 s.
    runtime.RunFor(1.1);
    EXPECT_EQ(
        LinesWith(LogLevel::Error, {"animation event 'Ping'", "'Patient'", "the lid is stuck"}),
        1u);
    EXPECT_EQ(heard.Count("Ping"), 1u);  // the other receiver still heard it
    runtime.RunFor(2.0);
    EXPECT_EQ(LinesWith(LogLevel::Error, {"'Patient'", "the lid is stuck"}), 2u);
    EXPECT_EQ(heard.Count("Ping"), 2u);
    // The normalized time keeps counting across loops: about 3.1 s of a 2 s clip gives 1.55, which
    // shows that the faults did not stop playback.
    EXPECT_GT(animator.GetCurrentNormalizedTime(), 1.5f);
    EXPECT_EQ(LinesWith(LogLevel::Error, {"'Lone'", "the lid is stuck"}), 2u);
    // A hook that throws still counts as an answer, so Lone gets the error but not the warning for
    // an event without a receiver.
    EXPECT_EQ(LinesWith(LogLevel::Warning, {"'Ping'", "no component"}), 0u);
}

TEST_F(AnimationEvents, AnEventNobodyAnswersIsWarnedAboutWithItsObject) {
    AddAnimator(Spawn("Mute"), "Anim/Idle");
    // One step is enough, because Begin sits at time 0 and fires as the state starts.
    runtime.Step();
    EXPECT_EQ(LinesWith(LogLevel::Warning, {"'Begin'", "'Mute'", "Anim/Idle", "no component"}), 1u);
}

}  // namespace
}  // namespace animationtest
