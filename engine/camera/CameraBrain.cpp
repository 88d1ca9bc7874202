/*
 * Shows the live virtual camera through this object's camera, easing over when the live one
 * changes and adding a shake offset on top. UpdateView takes the pose shown so far as the blend's
 * start, then mixes it each frame with the new camera's present state. Show writes the result and
 * remembers the shake it added, so that Current can take it off again.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/Content.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraService.h"

namespace engine {

namespace {
// Frame times add up in floats: a blend this close to its end has ended.
constexpr float kBlendEndTolerance = 1e-5f;

float EaseInOut(float t) {
    // Eases with no speed at either end: 0.25 gives 0.0625 × 2.5, about 0.156, and 0.5 stays 0.5.
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

void CameraBrain::Read(Fields& fields) {
    fields.Get("defaultBlend", defaultBlend_);
    // Written as a negated comparison so that NaN is refused too.
    if (!(defaultBlend_ >= 0.0f))
        throw ContentError(fields.pointer() + "/defaultBlend", "must be 0 or more");
}

void CameraBrain::OnEnable() {
    if (auto* service = CameraService::Find())
        service->Add(*this);
}

void CameraBrain::OnDisable() {
    if (auto* service = CameraService::FindQuietly())
        service->Remove(*this);
}

float CameraBrain::blendProgress() const {
    if (!blending_ || defaultBlend_ <= 0.0f)
        return 1.0f;
    return std::clamp(blendElapsed_ / defaultBlend_, 0.0f, 1.0f);
}

CameraState CameraBrain::Current() const {
    CameraState state = {transform().position(), transform().rotation(), {}};
    if (const auto camera = GetComponent<Camera>())
        state = camera->state();
    // Without this, a blend begun during a shake would start from the shaken position and carry
    // the offset along.
    state.position -= shownShake_;
    return state;
}

void CameraBrain::Show(const CameraState& state) {
    CameraState shaken = state;
    shaken.position += shakeOffset_;
    shownShake_ = shakeOffset_;
    if (const auto camera = GetComponent<Camera>()) {
        camera->Apply(shaken);
    } else {
        transform().SetPosition(shaken.position);
        transform().SetRotation(shaken.rotation);
    }
}

void CameraBrain::UpdateView(const Ref<VirtualCamera>& live, float deltaTime) {
    const bool switched = !(live == active_);
    if (switched) {
        // The first camera ever shown cuts in, as there is no earlier view to blend from; so does
        // any change with a blend time of 0.
        blending_ = shownAny_ && live && defaultBlend_ > 0.0f;
        if (blending_) {
            // A change in the middle of a blend starts from the mixed view on screen, so the
            // picture does not jump.
            blendFrom_ = Current();
            blendElapsed_ = 0.0f;
        }
        active_ = live;
    }
    if (!live) {
        // With no live camera the view stays where it was, and a later camera blends from there.
        blending_ = false;
        return;
    }
    shownAny_ = true;
    // Read anew each frame, so a blend follows a target that moves.
    const CameraState target = live->state();
    if (blending_) {
        // The frame that sees the change still shows where the camera was.
        if (!switched)
            blendElapsed_ += deltaTime;
        // With a blend of 0.5 seconds, an elapsed 0.499995 already counts as ended.
        if (blendElapsed_ < defaultBlend_ - kBlendEndTolerance) {
            Show(Blend(blendFrom_, target, EaseInOut(blendProgress())));
            return;
        }
        blending_ = false;
    }
    Show(target);
}

}  // namespace engine
