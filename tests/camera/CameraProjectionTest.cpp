// The camera's projection: screen points, rays through them, the screen's aspect, the main camera.
#include "engine/camera/Camera.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "tests/camera/CameraTestRuntime.h"

namespace {

using cameratest::CameraTest;
using engine::Camera;

// Projects world points to the screen and sends them back as rays or world points, from several
// poses, then checks the aspect and the choice of the main camera. Each test boots an empty scene
// and spawns its cameras there. Screen points are in pixels with y growing upwards, and their z is
// the depth along the camera's forward axis. The expected values rest on a screen of 1280 by 720
// until a test changes it.
struct Pose {
    glm::vec3 position;
    glm::vec3 euler;
};
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}},
    {{3, 1.5f, -2}, {20, -35, 0}},
    {{-4, 6, 9}, {60, 170, 10}},
};

// Takes away the part of the offset that runs along the ray and measures what is left. This holds
// only for a direction of length 1. The line has no start here, so a point behind the origin also
// passes; the test checks for that separately.
float DistanceToLine(const engine::Ray& ray, glm::vec3 point) {
    const glm::vec3 along = point - ray.origin;
    return glm::length(along - ray.direction * glm::dot(along, ray.direction));
}

class CameraProjectionTest : public CameraTest {
  protected:
    Camera& MakeCamera(const Pose& pose, float fieldOfView = 60.0f) {
        auto& camera = Spawn("Camera", pose.position, pose.euler).AddComponent<Camera>();
        camera.SetFieldOfView(fieldOfView);
        return camera;
    }
};

TEST_F(CameraProjectionTest, PointStraightAheadIsTheScreenCentre) {
    BootEmpty();
    for (const auto& pose : kPoses) {
        const Camera& camera = MakeCamera(pose);
        for (float distance : {0.5f, 10.0f, 800.0f}) {
            const glm::vec3 screen =
                camera.WorldToScreenPoint(pose.position + camera.transform().forward() * distance);
            EXPECT_NEAR(screen.x, 640.0f, 1e-2f);
            EXPECT_NEAR(screen.y, 360.0f, 1e-2f);
            // The tolerance grows with the distance, as float rounding does: 0.008 at 800 units.
            EXPECT_NEAR(screen.z, distance, distance * 1e-5f);
        }
    }
}

TEST_F(CameraProjectionTest, RayThroughAProjectedPointPassesThroughIt) {
    BootEmpty();
    // Camera-space offsets: centre, near the corners, up close and far away.
    const glm::vec3 offsets[] = {
        {0, 0, 5}, {2, 1, 6}, {-3.2f, 1.7f, 5}, {0.1f, -0.05f, 0.4f}, {-40, -25, 120}};
    for (const auto& pose : kPoses) {
        const Camera& camera = MakeCamera(pose, 45.0f);
        const glm::mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
        for (const auto& offset : offsets) {
            const glm::vec3 world = camera.transform().TransformPoint(offset);
            const glm::vec3 screen = camera.WorldToScreenPoint(world);
            ASSERT_NEAR(screen.z, offset.z, 1e-3f);

            // Only x and y go into the ray, so the depth is lost and the world point can only be
            // found somewhere along it.
            const engine::Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            EXPECT_LT(DistanceToLine(ray, world), 1e-4f * offset.z);
            EXPECT_GT(glm::dot(world - ray.origin, ray.direction), 0.0f) << "the point lies ahead";
            EXPECT_NEAR(
                glm::dot(ray.origin - camera.transform().position(), camera.transform().forward()),
                camera.nearClipPlane(), 1e-4f)
                << "the ray starts on the near plane";

            // Here z goes in too, and that depth picks out the one point on the ray.
            const glm::vec3 back = camera.ScreenToWorldPoint(screen);
            EXPECT_LT(glm::length(back - world), 1e-4f * offset.z);

            const engine::Ray viewportRay =
                camera.ViewportPointToRay(glm::vec2(camera.WorldToViewportPoint(world)));
            EXPECT_LT(DistanceToLine(viewportRay, world), 1e-4f * offset.z);

            // The front-end's matrices put the point on the same pixel.
            const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
            // Dividing by w gives -1 to 1 across the screen, which is then moved to 0 to 1 and
            // scaled to pixels, so 0 lands on 640 in x.
            const glm::vec2 pixel = (glm::vec2(clip) / clip.w + 1.0f) * 0.5f * glm::vec2(1280, 720);
            EXPECT_NEAR(pixel.x, screen.x, 1e-2f);
            EXPECT_NEAR(pixel.y, screen.y, 1e-2f);
            // The view matrix looks down negative z, while the screen's depth counts forwards,
            // hence the minus.
            EXPECT_NEAR(-(camera.worldToCameraMatrix() * glm::vec4(world, 1.0f)).z, screen.z,
                        1e-3f);
        }
    }
}

TEST_F(CameraProjectionTest, AspectFollowsTheScreen) {
    BootEmpty();
    const Camera& camera = MakeCamera(kPoses[1]);
    // Half of MakeCamera's 60 degrees, which span the view's height. The tangent is half that
    // height at a distance of 1.
    const float halfHeight = std::tan(glm::radians(30.0f));
    const struct { int width, height; } screens[] = {{1280, 720}, {800, 600}, {720, 1280}};
    for (const auto& s : screens) {
        // The size changes under a live camera with no step between, so the aspect has to be read
        // from the screen when it is asked for.
        runtime.screen().width = s.width;
        runtime.screen().height = s.height;
        const float aspect = static_cast<float>(s.width) / static_cast<float>(s.height);
        EXPECT_FLOAT_EQ(camera.aspect(), aspect);
        // The top-right corner of the view, 7 units out.
        const glm::vec3 corner = camera.transform().TransformPoint(
            glm::vec3(halfHeight * aspect, halfHeight, 1.0f) * 7.0f);
        // Scaling by 7 moves the point along its line from the eye, so it still lands on the
        // corner at each screen size.
        const glm::vec3 screen = camera.WorldToScreenPoint(corner);
        EXPECT_NEAR(screen.x, static_cast<float>(s.width), 1e-2f);
        EXPECT_NEAR(screen.y, static_cast<float>(s.height), 1e-2f);
    }
}

TEST_F(CameraProjectionTest, MainCameraIsTheFirstEnabledOneTaggedMain) {
    BootEmpty();
    EXPECT_FALSE(Camera::main());
    auto& untagged = Spawn("Untagged").AddComponent<Camera>();
    auto& disabled = Spawn("Disabled").AddComponent<Camera>();
    disabled.gameObject().SetTag("MainCamera");
    disabled.SetEnabled(false);
    auto& inactive = Spawn("Inactive").AddComponent<Camera>();
    inactive.gameObject().SetTag("MainCamera");
    inactive.gameObject().SetActive(false);
    // The tag, the enabled component and the active object are all needed, and each camera so far
    // lacks one of them.
    EXPECT_FALSE(Camera::main());

    auto& first = Spawn("First").AddComponent<Camera>();
    first.gameObject().SetTag("MainCamera");
    auto& second = Spawn("Second").AddComponent<Camera>();
    second.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &first);

    // Tags are looked at when the main camera is asked for, so a new tag counts at once, without a
    // step.
    first.gameObject().SetTag("Untagged");
    EXPECT_EQ(Camera::main(), &second);
    // Cameras are ranked by when they were enabled and not by when they were tagged, so this one
    // goes ahead of Second.
    untagged.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &untagged) << "enabled earliest";
    disabled.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &untagged);
    // This leaves Second ahead of Disabled, which was enabled again after it. First is still
    // enabled but has lost its tag.
    untagged.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second) << "re-enabled cameras join at the end";
}

}  // namespace
