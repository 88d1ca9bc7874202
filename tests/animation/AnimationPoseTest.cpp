// What the animator writes when clips and layers share nodes: a later layer over an earlier
// one, a crossfade over nodes that only one of its clips moves, clips that list their nodes in
// different orders, and nodes written after a track switched another one off.
#include <glm/gtc/quaternion.hpp>

#include "tests/animation/AnimationHarness.h"

namespace animationtest {
namespace {

using AnimationPoses = AnimationFixture;

TEST_F(AnimationPoses, LayersAndCrossfadesWriteEveryNodeTheirClipsShare) {
    engine::GameObject& body = Spawn("Body");
    for (const char* name : {"Arm", "Both", "Leg", "Cap"})
        Spawn(name, &body);
    Spawn("Hand", &body.transform().Find("Arm")->gameObject());
    auto& animator = AddAnimator(body, "Anim/Layers");
    const auto node = [&](const char* path) -> engine::Transform& {
        return *body.transform().Find(path);
    };
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));

    runtime.Step();
    animator.SetBool("Swap", true);
    runtime.Step();  // the crossfade starts, its weight still 0
    runtime.RunFor(0.5);
    ASSERT_TRUE(animator.IsInTransition());
    const float weight = 0.5f;  // seconds into the 1 s crossfade

    const struct {
        const char* path;
        glm::vec3 position;
        const char* why;
    } cases[] = {
        {"Arm", {0, 3, 0}, "the second layer moves it over the first"},
        {"Both", {0, 2 * weight, 0}, "both clips move it, listed in other orders: blended"},
        {"Leg", {1, 0, 0}, "only the clip faded in moves it: its value whole"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        SCOPED_TRACE(c.why);
        const glm::vec3 at = node(c.path).localPosition();
        EXPECT_NEAR(at.x, c.position.x, 1e-4f);
        EXPECT_NEAR(at.y, c.position.y, 1e-4f);
        EXPECT_NEAR(at.z, c.position.z, 1e-4f);
    }
    EXPECT_EQ(node("Arm/Hand").localScale(), glm::vec3(2.0f)) << "only the clip faded out";
    EXPECT_FALSE(node("Cap").gameObject().activeSelf());
    // Written after the track that switched Cap off changed the world's make-up.
    EXPECT_NEAR(glm::abs(glm::dot(node("Leg").localRotation(), quarterTurn)), 1.0f, 1e-5f);

    runtime.RunFor(0.6);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_NEAR(node("Both").localPosition().y, 2.0f, 1e-5f);
}

}  // namespace
}  // namespace animationtest
