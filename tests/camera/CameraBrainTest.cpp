// The camera brain shows the live virtual camera of highest priority and blends between them.
#include "engine/camera/CameraBrain.h"

#include "engine/Engine.h"
#include "tests/camera/CameraTestRuntime.h"

namespace {

using engine::Camera;
using engine::CameraBrain;
using engine::Ref;
using engine::VirtualCamera;

// Changes virtual cameras and steps the runtime to see which one the brain picks and how the real
// camera gets there. Most checks follow a step, because that is when the brain looks at priorities
// and moves the camera. The first fixture builds its views in code, while the second boots
// authored scenes to check following and aiming. Poses are compared by position, field of view and
// rotation, the last by the absolute dot product, since a quaternion and its negative are the same
// turn.
void ExpectPose(const Camera& camera, const VirtualCamera& shown) {
    EXPECT_NEAR(glm::length(camera.transform().position() - shown.transform().position()), 0.0f,
                1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(camera.transform().rotation(), shown.transform().rotation())),
                1.0f, 1e-6f);
    EXPECT_NEAR(camera.fieldOfView(), shown.fieldOfView(), 1e-4f);
}

class CameraBrainTest : public cameratest::CameraTest {
  protected:
    // The brain sits on the same object as the camera that it moves.
    void SetUp() override {
        BootEmpty();
        auto& object = Spawn("Main Camera");
        object.SetTag("MainCamera");
        camera = &object.AddComponent<Camera>();
        brain = &object.AddComponent<CameraBrain>();
    }

    // The view is enabled as it is spawned, so among views of equal priority the one made later
    // wins until something changes.
    VirtualCamera& View(std::string name, int priority, glm::vec3 position, glm::vec3 euler,
                        float fieldOfView) {
        auto& view = Spawn(std::move(name), position, euler).AddComponent<VirtualCamera>();
        view.SetPriority(priority);
        view.SetFieldOfView(fieldOfView);
        return view;
    }
    // Two views far apart in every way.
    void TwoViews() {
        // Table leads by 10 to 5, and tests raise Enemy to 20 to start a blend.
        table = &View("Table", 10, {0, 2, -3}, {30, 0, 0}, 60.0f);
        enemy = &View("Enemy", 5, {4, 1, 6}, {0, 120, 0}, 30.0f);
    }

    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    VirtualCamera* table = nullptr;
    VirtualCamera* enemy = nullptr;
};

TEST_F(CameraBrainTest, HighestPriorityIsShownAtOnceAtFirst) {
    TwoViews();
    runtime.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), table);
    // The first view has nothing to blend from, so it is shown with a cut.
    EXPECT_FALSE(brain->IsBlending());
    ExpectPose(*camera, *table);
}

TEST_F(CameraBrainTest, PriorityChangeBlendsToTheNewViewAndEndsOnIt) {
    TwoViews();
    brain->SetDefaultBlend(0.5f);
    runtime.Step();
    const glm::vec3 from = table->transform().position(), to = enemy->transform().position();

    enemy->SetPriority(20);
    runtime.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), enemy);
    EXPECT_TRUE(brain->IsBlending());
    ExpectPose(*camera, *table);  // the frame that sees the change

    runtime.RunFrames(6);  // 0.1 s, a fifth of the time: eased, a tenth of the way
    // The weight is eased as 3t² - 2t³. At t = 0.2 that is 0.12 - 0.016 = 0.104, which takes the
    // field of view from 60 to 56.88.
    EXPECT_NEAR(camera->fieldOfView(), 60.0f - 30.0f * 0.104f, 1e-3f);
    runtime.RunFrames(9);  // halfway in time, and so in the eased weight
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(glm::length(camera->transform().position() - (from + to) * 0.5f), 0.0f, 1e-4f);
    EXPECT_NEAR(camera->fieldOfView(), 45.0f, 1e-3f);
    const float toTable =
        std::abs(glm::dot(camera->transform().rotation(), table->transform().rotation()));
    const float toEnemy =
        std::abs(glm::dot(camera->transform().rotation(), enemy->transform().rotation()));
    // Falling short of 1 against both views shows that the rotation is truly between them and has
    // not snapped to either.
    EXPECT_LT(toTable, 0.9999f);
    EXPECT_LT(toEnemy, 0.9999f);

    runtime.RunFor(0.25);
    // One step past the remaining quarter second, so that rounding in the summed frame times can't
    // leave the blend just short of its end.
    runtime.Step();
    EXPECT_FALSE(brain->IsBlending());
    ExpectPose(*camera, *enemy);

    // Outside blends it copies the live view as it moves.
    enemy->transform().SetPosition({7, 7, 7});
    enemy->SetFieldOfView(40.0f);
    runtime.Step();
    ExpectPose(*camera, *enemy);
}

TEST_F(CameraBrainTest, SwitchingMidBlendStartsFromWhereTheCameraIs) {
    TwoViews();
    auto& item = View("Item", 1, {-5, 0, 0}, {0, -90, 0}, 20.0f);
    runtime.Step();
    enemy->SetPriority(20);
    // The first of these frames only notices the change, and the other nine move the camera
    // partway.
    runtime.RunFrames(10);
    const glm::vec3 midway = camera->transform().position();
    const float midwayFov = camera->fieldOfView();

    // The new blend must start from the camera's present pose. Starting from Table or Enemy would
    // make it jump, as it stands at neither.
    item.SetPriority(30);
    runtime.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &item);
    EXPECT_NEAR(glm::length(camera->transform().position() - midway), 0.0f, 1e-5f) << "no jump";
    EXPECT_FLOAT_EQ(camera->fieldOfView(), midwayFov);
    runtime.RunFor(0.5);
    runtime.Step();
    ExpectPose(*camera, item);
}

TEST_F(CameraBrainTest, AShakeMovesTheShownPoseOnlyAndABlendStartsFromTheSteadyOne) {
    TwoViews();
    runtime.Step();
    const glm::vec3 shake(0.02f, -0.01f, 0.0f);
    brain->SetShakeOffset(shake);
    runtime.Step();
    EXPECT_NEAR(glm::length(camera->transform().position() - table->transform().position() - shake),
                0.0f, 1e-5f);

    enemy->SetPriority(20);
    // Clearing the shake in the frame of the switch shows where the blend starts. Had it kept the
    // shaken pose, the camera would still stand 0.02 to the side of Table.
    brain->SetShakeOffset(glm::vec3(0.0f));
    runtime.Step();
    EXPECT_NEAR(glm::length(camera->transform().position() - table->transform().position()), 0.0f,
                1e-5f)
        << "the blend begins where the steady camera stood";
    runtime.RunFor(0.5);
    runtime.Step();
    ExpectPose(*camera, *enemy);
}

TEST_F(CameraBrainTest, TimeScaleZeroFreezesTheBlend) {
    TwoViews();
    runtime.Step();
    enemy->SetPriority(20);
    runtime.RunFrames(10);
    const glm::vec3 frozen = camera->transform().position();
    const float progress = brain->blendProgress();

    engine::Time::SetTimeScale(0.0f);
    // Two seconds of frames, far longer than the blend takes, yet its progress counts scaled time
    // and so stays put. Back at scale 1 it goes on from there.
    runtime.RunFrames(120);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_FLOAT_EQ(brain->blendProgress(), progress);
    EXPECT_EQ(camera->transform().position(), frozen);

    engine::Time::SetTimeScale(1.0f);
    runtime.RunFor(0.5);
    EXPECT_FALSE(brain->IsBlending());
    ExpectPose(*camera, *enemy);
}

TEST_F(CameraBrainTest, TiesGoToTheMostRecentlyEnabledOrRaised) {
    auto& a = View("A", 10, {1, 0, 0}, {}, 60.0f);
    auto& b = View("B", 10, {2, 0, 0}, {}, 60.0f);
    auto& c = View("C", 4, {3, 0, 0}, {}, 60.0f);
    // Each step works on the state left by the one before, so their order matters. Writing the
    // same priority again doesn't count as a raise. Going to 0 and back to 10 does, even with no
    // frame between, so the setter has to note the change; the brain's next step would see only
    // 10.
    const struct {
        const char* step;
        std::function<void()> change;
        VirtualCamera* shown;
    } steps[] = {
        {"B was enabled after A", [] {}, &b},
        {"C raised to a tie", [&] { c.SetPriority(10); }, &c},
        {"A written again, unchanged", [&] { a.SetPriority(10); }, &c},
        {"A lowered and raised back",
         [&] {
             a.SetPriority(0);
             a.SetPriority(10);
         },
         &a},
        {"B enabled again",
         [&] {
             b.SetEnabled(false);
             b.SetEnabled(true);
         },
         &b},
        {"C lowered below", [&] { c.SetPriority(9); }, &b},
        {"B lowered to C", [&] { b.SetPriority(9); }, &a},
    };
    // After the last two steps A alone is still at 10, with B and C at 9.
    for (const auto& s : steps) {
        s.change();
        runtime.Step();
        EXPECT_EQ(brain->ActiveVirtualCamera(), s.shown) << s.step;
    }
}

TEST_F(CameraBrainTest, DisabledInactiveOrDestroyedViewsDropOut) {
    // With a blend time of zero each switch is a cut, so the pose can be checked after a single
    // step.
    brain->SetDefaultBlend(0.0f);
    TwoViews();
    auto& item = View("Item", 1, {-5, 0, 0}, {}, 20.0f);
    runtime.Step();
    ASSERT_EQ(brain->ActiveVirtualCamera(), table);

    table->SetEnabled(false);
    runtime.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), enemy);
    ExpectPose(*camera, *enemy);

    enemy->gameObject().SetActive(false);
    runtime.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &item);

    // Copied now, because the item no longer exists when the camera is compared with it.
    const glm::vec3 last = item.transform().position();
    engine::Destroy(item.gameObject());
    runtime.Step();  // gone at the end of this frame
    runtime.Step();
    EXPECT_FALSE(brain->ActiveVirtualCamera());
    EXPECT_EQ(camera->transform().position(), last) << "with nothing live the camera stays";

    // Enemy is still inactive and Item is gone, so the enabled Table is the only candidate.
    table->SetEnabled(true);
    runtime.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), table);
    ExpectPose(*camera, *table);
}

TEST_F(CameraBrainTest, ADisabledBrainLeavesTheCameraAlone) {
    TwoViews();
    brain->SetEnabled(false);
    runtime.Step();
    // The camera was spawned at the origin and stays there, though two live views could be shown.
    EXPECT_EQ(camera->transform().position(), glm::vec3(0.0f));
    EXPECT_FALSE(brain->ActiveVirtualCamera());
}

class VirtualCameraContentTest : public cameratest::CameraTest {};

TEST_F(VirtualCameraContentTest, FollowAndLookAtMoveWithTheirTargets) {
    ASSERT_TRUE(runtime.Boot("Views"));
    auto* main = Camera::main().TryGet();
    ASSERT_TRUE(main);
    const auto brain = main->GetComponent<CameraBrain>();
    ASSERT_TRUE(brain);
    EXPECT_FLOAT_EQ(brain->defaultBlend(), 0.25f);
    EXPECT_FLOAT_EQ(main->fieldOfView(), 50.0f);

    auto& world = runtime.world();
    const auto closeUp = world.FindRoot("CloseUp")->GetComponent<VirtualCamera>();
    const auto trailing = world.FindRoot("Trailing")->GetComponent<VirtualCamera>();
    engine::Transform& item = world.FindRoot("Item")->transform();
    engine::Transform& enemy = world.FindRoot("Enemy")->transform();
    EXPECT_EQ(closeUp->priority(), 20);
    EXPECT_FLOAT_EQ(closeUp->lens().nearClipPlane, 0.1f);
    EXPECT_FLOAT_EQ(closeUp->lens().farClipPlane, 50.0f);
    EXPECT_EQ(closeUp->follow(), &item);
    EXPECT_EQ(trailing->lookAt(), nullptr);

    // The dot product of two unit vectors is 1 only when they point the same way. The item's
    // position is read at each call, so the check also serves after the item has moved.
    const auto facesItem = [&] {
        const glm::vec3 toItem = glm::normalize(item.position() - closeUp->transform().position());
        EXPECT_NEAR(glm::dot(closeUp->transform().forward(), toItem), 1.0f, 1e-5f);
        EXPECT_NEAR(closeUp->transform().right().y, 0.0f, 1e-5f) << "no roll";
    };
    runtime.Step();
    // The close-up keeps the offset it had from the item at the start: (0, 2, -4).
    EXPECT_NEAR(glm::length(closeUp->transform().position() - glm::vec3(1, 3, 0)), 0.0f, 1e-5f);
    facesItem();
    EXPECT_EQ(brain->ActiveVirtualCamera(), closeUp);
    EXPECT_FLOAT_EQ(main->fieldOfView(), 30.0f);
    // The trailing view holds its authored offset from the start.
    EXPECT_NEAR(glm::length(trailing->transform().position() - glm::vec3(0, 3.5f, 7)), 0.0f, 1e-5f);

    item.SetPosition({-2, 0.5f, 6});
    enemy.SetPosition({3, 0, 12});
    runtime.Step();
    // The offset is added to the target's new place: (-2, 0.5, 6) + (0, 2, -4) = (-2, 2.5, 2).
    EXPECT_NEAR(glm::length(closeUp->transform().position() - glm::vec3(-2, 2.5f, 2)), 0.0f, 1e-5f);
    facesItem();
    EXPECT_NEAR(glm::length(trailing->transform().position() - glm::vec3(3, 2, 9)), 0.0f, 1e-5f);
    // The camera has to reach the close-up's new place in the same step, so virtual cameras must
    // follow their targets before the brain copies the pose. The other order would trail by a
    // frame.
    EXPECT_NEAR(glm::length(main->transform().position() - closeUp->transform().position()), 0.0f,
                1e-5f);

    // A new target keeps the offset, and the camera turns to look down at it.
    closeUp->SetFollow(Ref<engine::Transform>(&enemy));
    closeUp->SetLookAt(Ref<engine::Transform>(&enemy));
    runtime.Step();
    // The offset of (0, 2, -4) now counts from the enemy at (3, 0, 12), which gives (3, 2, 8).
    // From there the enemy lies along (0, -2, 4).
    EXPECT_NEAR(glm::length(closeUp->transform().position() - glm::vec3(3, 2, 8)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(closeUp->transform().forward() - glm::normalize(glm::vec3(0, -2, 4))),
                0.0f, 1e-5f);

    // A destroyed target leaves the camera where it was.
    engine::Destroy(enemy.gameObject());
    // The target goes at the end of the first step, so only the second one runs without it. The
    // reference to it then reads as empty.
    runtime.Step();
    runtime.Step();
    EXPECT_FALSE(closeUp->follow());
    EXPECT_NEAR(glm::length(closeUp->transform().position() - glm::vec3(3, 2, 8)), 0.0f, 1e-5f);
}

TEST_F(VirtualCameraContentTest, ALensThatShowsNothingIsRefused) {
    // A lens out of range fails the whole boot, and the error names the file and the path of the
    // value within it.
    EXPECT_FALSE(runtime.Boot("BadLens"));
    EXPECT_TRUE(
        ErrorContains("BadLens.json: /objects/0/components/0/fieldOfView: the field of view lies "
                      "between 0 and 180"));
}

}  // namespace
