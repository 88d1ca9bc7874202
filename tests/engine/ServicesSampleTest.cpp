// The engine's sample scene: a table, falling bodies, two virtual cameras and a button, run
// headless the way the game runs.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

// Boots the sample content afresh for each test. The input reference is taken from the runtime, so
// runtime has to stay declared first: members are built in declaration order.
struct ServicesSample : ::testing::Test {
    engine::Runtime runtime{testsupport::QuietOptions(SUGARDUEL_CONTENT_DIR, 3)};
    engine::InputService& input = *runtime.FindService<engine::InputService>();

    void SetUp() override { ASSERT_TRUE(runtime.Boot("ServicesSample")); }

    // Splits the path at its first slash: "Bodies/Body0" looks up the root "Bodies" and then
    // "Body0" below it, while a path without a slash names a root. A missing root throws, which
    // ends the test with the path in the message.
    engine::GameObject& Find(std::string_view path) {
        const auto slash = path.find('/');
        engine::GameObject* root = runtime.world().FindRoot(path.substr(0, slash));
        if (!root)
            throw std::runtime_error("no " + std::string(path));
        if (slash == std::string_view::npos)
            return *root;
        return root->transform().Find(path.substr(slash + 1))->gameObject();
    }
    // Moves, presses and releases before one Step, so a single frame has the whole click to
    // handle.
    void Click(glm::vec2 point) {
        input.MovePointer(point);
        input.PressPointer();
        input.ReleasePointer();
        runtime.Step();
    }
};

TEST_F(ServicesSample, BodiesFallOntoTheTableAndComeToRest) {
    runtime.RunFor(5.0);
    const auto bodies = runtime.world().FindObjectsOfType<engine::Rigidbody>();
    ASSERT_EQ(bodies.size(), 40u);
    for (const auto& body : bodies) {
        EXPECT_GT(body->transform().position().y, 0.79f)
            << body->gameObject().name() << " fell off";
        // Settled bodies may keep a little speed, so the limit is a small number and not zero.
        EXPECT_LT(glm::length(body->velocity()), 0.05f)
            << body->gameObject().name() << " still moves";
    }
    EXPECT_TRUE(runtime.log().Lines().empty());
}

TEST_F(ServicesSample, ARayThroughABodysProjectedCentreHitsIt) {
    runtime.RunFor(3.0);
    const auto camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    for (const char* name : {"Bodies/Body0", "Bodies/Body17", "Bodies/Body39"}) {
        engine::GameObject& body = Find(name);
        // Goes from world to screen and back out as a ray; only x and y are passed on, the depth
        // is dropped.
        const glm::vec3 screen = camera->WorldToScreenPoint(body.transform().position());
        const auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(glm::vec2(screen)));
        ASSERT_TRUE(hit) << name;
        // Compares addresses, so a ray that hits another body in front fails too.
        EXPECT_EQ(&hit->collider->gameObject(), &body) << name;
    }
}

TEST_F(ServicesSample, TheButtonTakesAClickAndTheCameraBlendsToTheRaisedView) {
    runtime.RunFrames(2);
    auto& button = *Find("Canvas/SwitchButton").GetComponent<engine::Button>();
    auto& close = *Find("Cameras/Close").GetComponent<engine::VirtualCamera>();
    int clicks = 0;
    // The lambda holds references to locals, so it must not be called after this test body ends.
    button.onClick.AddListener([&] {
        ++clicks;
        close.SetPriority(5);
    });
    const auto rect = Find("Canvas/SwitchButton").GetComponent<engine::Image>()->ScreenRect();
    Click(rect.center());
    EXPECT_EQ(clicks, 1);
    Click(rect.min - glm::vec2(5.0f));  // outside: nothing
    EXPECT_EQ(clicks, 1);

    // The run has to outlast the blend, since the camera pose is compared with the close view's
    // final pose below.
    runtime.RunFor(0.6);
    const auto brain = runtime.world().FindObjectOfType<engine::CameraBrain>();
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveVirtualCamera().TryGet(), &close);
    const glm::vec3 seen = engine::Camera::main()->transform().position();
    EXPECT_LT(glm::length(seen - close.transform().position()), 1e-4f);
}

}  // namespace
