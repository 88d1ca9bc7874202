// Tracks pose the objects under the animated one; the clip player plays, stops and rewinds.
#include <glm/gtc/quaternion.hpp>

#include "tests/animation/AnimationHarness.h"

namespace animationtest {
namespace {

using engine::LogLevel;

using AnimationTracks = AnimationFixture;

TEST_F(AnimationTracks, TracksMoveTurnScaleAndToggleAChild) {
    auto& swinger = Spawn("Swinger");
    auto& lid = Spawn("Lid", &swinger);
    auto& glow = Spawn("Glow", &lid);
    auto& animator = AddAnimator(swinger, "Anim/Swing");  // 1 s; its state does not loop

    for (const float start : {0.1f, 0.4f, 0.6f, 1.5f}) {
        animator.Play("Swing", 0, start);
        runtime.Step();
        const float n = std::min(animator.GetCurrentNormalizedTime(), 1.0f);
        const auto& pose = lid.transform();
        EXPECT_NEAR(pose.localPosition().y, 2.0f * n, 1e-4f) << start;
        const glm::quat turn = glm::angleAxis(glm::radians(90.0f * n), glm::vec3(0, 1, 0));
        EXPECT_NEAR(std::abs(glm::dot(pose.localRotation(), turn)), 1.0f, 1e-5f) << start;
        EXPECT_NEAR(pose.localScale().x, 1.0f + 2.0f * n, 1e-4f) << start;
        EXPECT_EQ(glow.activeSelf(), n < 0.5f) << start;
    }
}

// A clip's node that is not there is an error line naming the clip and the node, once; the
// clip's other tracks still play.
TEST_F(AnimationTracks, AClipMovingAMissingNodeIsAnErrorNamingBoth) {
    auto& bare = Spawn("Bare");
    auto& animator = AddAnimator(bare, "Anim/Swing");  // an inline clip of state 'Swing'
    auto& lidless = Spawn("Lidless");
    auto& player = lidless.AddComponent<engine::ClipPlayer>();
    player.SetClip(runtime.resources().Load<engine::AnimationClip>("Anim/LidDown"));
    player.Play();
    runtime.RunFrames(3);
    EXPECT_EQ(LinesWith(LogLevel::Error, {"clip of state 'Swing'", "node 'Lid'", "'Bare'"}), 1u);
    EXPECT_EQ(LinesWith(LogLevel::Error, {"clip of state 'Swing'", "node 'Lid/Glow'"}), 1u);
    EXPECT_EQ(LinesWith(LogLevel::Error, {"clip 'Anim/LidDown'", "node 'Lid'", "'Lidless'"}), 1u);
    EXPECT_EQ(animator.MissingNodes(),
              (std::vector<std::string>{"clip of state 'Swing': node 'Lid'",
                                        "clip of state 'Swing': node 'Lid/Glow'"}));
    EXPECT_TRUE(animator.IsInState("Swing"));
}

TEST_F(AnimationTracks, TheClipPlayerPlaysStopsAndRewinds) {
    auto& panel = Root("Panel");
    auto& player = *panel.GetComponent<engine::ClipPlayer>();
    auto& heard = *panel.GetComponent<EventLog>();
    const auto scale = [&] { return panel.transform().localScale().x; };
    EXPECT_TRUE(Root("Auto").GetComponent<engine::ClipPlayer>()->isPlaying());

    runtime.Step();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(scale(), 1.0f);

    player.Play();
    runtime.RunFor(0.3);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(heard.Count("Tap"), 1u);
    EXPECT_NEAR(scale(), 1.0f + player.time(), 1e-5f);

    player.Rewind();
    EXPECT_EQ(player.time(), 0.0f);
    runtime.Step();
    EXPECT_EQ(heard.Count("Tap"), 2u);  // its time-0 event again
    EXPECT_NEAR(scale(), 1.0f + frame(), 1e-5f);

    player.Stop();
    const float stopped = scale();
    runtime.Step();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.time(), 0.0f);
    EXPECT_EQ(scale(), stopped);

    player.Play();
    runtime.RunFor(1.2);
    EXPECT_FALSE(player.isPlaying());  // a clip that does not loop ends by itself
    EXPECT_EQ(scale(), 2.0f);          // holding its last pose
    EXPECT_EQ(player.time(), 0.0f);
    EXPECT_EQ(heard.Count("Tap"), 3u);
}

}  // namespace
}  // namespace animationtest
