/*
 * Converts points between the world, the viewport and the screen, and builds rays and matrices for
 * the view. The pose comes from the transform, the lens from this component and the size from the
 * current runtime's screen, so nothing is cached and a change shows in the next call. Conversions
 * pass through camera space, where z is depth, and through coordinates from -1 to 1 across the
 * screen. Enabling and disabling keep the camera service's list up to date, and main asks that
 * service.
 */
#include "engine/camera/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Content.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/camera/CameraService.h"

namespace engine {

namespace {
// Depth closer to the camera plane than this divides as if it were this far.
constexpr float kMinimumDepth = 1e-6f;
}  // namespace

Ref<Camera> Camera::main() {
    Runtime* runtime = Runtime::TryCurrent();
    auto* service = runtime ? runtime->FindService<CameraService>() : nullptr;
    if (!service) {
        Log::Error("Camera.main: cameras are not installed");
        return {};
    }
    return service->MainCamera();
}

void Camera::Read(Fields& fields) {
    ReadLens(fields, lens_);
}

void Camera::OnEnable() {
    if (auto* service = CameraService::Find())
        service->Add(*this);
}

void Camera::OnDisable() {
    if (auto* service = CameraService::FindQuietly())
        service->Remove(*this);
}

glm::vec2 Camera::ScreenSize() const {
    const ScreenState& screen = Runtime::Current().screen();
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

int Camera::pixelWidth() const {
    return Runtime::Current().screen().width;
}
int Camera::pixelHeight() const {
    return Runtime::Current().screen().height;
}
float Camera::aspect() const {
    return Runtime::Current().screen().aspect();
}

CameraState Camera::state() const {
    return {transform().position(), transform().rotation(), lens_};
}

// The lens is replaced along with the pose, so a state built with a default lens would reset the
// field of view and clip planes.
void Camera::Apply(const CameraState& state) {
    transform().SetPosition(state.position);
    transform().SetRotation(state.rotation);
    lens_ = state.lens;
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    // The conjugate undoes the rotation only for a unit quaternion, so the transform's rotation
    // must be normalized.
    const glm::vec3 local =
        glm::conjugate(transform().rotation()) * (world - transform().position());
    const float depth = local.z;
    // A point on the camera's plane would divide by zero; copysign keeps the divisor on the
    // point's own side.
    const float divisor =
        std::abs(depth) < kMinimumDepth ? std::copysign(kMinimumDepth, depth) : depth;
    // This is half the view's height at depth 1. At 60 degrees it is about 0.577, so a point 5.77
    // up at depth 10 lands on the top edge, with viewport y 1.
    const float halfHeight = std::tan(glm::radians(lens_.fieldOfView) * 0.5f);
    const glm::vec2 ndc(local.x / (divisor * halfHeight * aspect()),
                        local.y / (divisor * halfHeight));
    // The true depth is returned, not the divisor. Points behind the camera come out mirrored, so
    // callers must check the sign of z before using x and y.
    return {(ndc + 1.0f) * 0.5f, depth};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec3 viewport = WorldToViewportPoint(world);
    return {glm::vec2(viewport) * ScreenSize(), viewport.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    const glm::vec2 size = ScreenSize();
    // A screen with no width or height maps to the middle instead of dividing by zero.
    const glm::vec2 viewport(size.x > 0.0f ? screen.x / size.x : 0.5f,
                             size.y > 0.0f ? screen.y / size.y : 0.5f);
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    const float halfHeight = std::tan(glm::radians(lens_.fieldOfView) * 0.5f);
    // Multiplying by the depth reverses the division in WorldToViewportPoint. At depth 0 every
    // screen point gives the camera's own position.
    const glm::vec3 local(ndc.x * halfHeight * aspect() * screen.z, ndc.y * halfHeight * screen.z,
                          screen.z);
    return transform().position() + transform().rotation() * local;
}

Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    const float halfHeight = std::tan(glm::radians(lens_.fieldOfView) * 0.5f);
    const glm::vec3 local(ndc.x * halfHeight * aspect(), ndc.y * halfHeight, 1.0f);
    const glm::quat rotation = transform().rotation();
    // The local vector has z = 1, so scaling it by the near distance puts the origin on the near
    // plane, at depth 0.3 for a near plane of 0.3. It must not be normalized before that, or rays
    // off the centre would start short of the plane.
    return {transform().position() + rotation * (local * lens_.nearClipPlane),
            glm::normalize(rotation * local)};
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    const glm::vec2 size = ScreenSize();
    return ViewportPointToRay(
        {size.x > 0.0f ? screen.x / size.x : 0.5f, size.y > 0.0f ? screen.y / size.y : 0.5f});
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), transform().position()) *
                                    glm::mat4_cast(transform().rotation());
    // The flip has to come after the inverse, in camera space: a point 10 units ahead has z 10
    // there and becomes -10, as the projection expects.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    // The field of view is the vertical one, in radians; the width follows from the aspect.
    return glm::perspective(glm::radians(lens_.fieldOfView), aspect(), lens_.nearClipPlane,
                            lens_.farClipPlane);
}

}  // namespace engine
