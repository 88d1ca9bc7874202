#pragma once
// Drives the camera on its object from the live virtual camera of highest priority, once per
// frame after the late updates. The first virtual camera it shows is taken at once; later,
// when the live virtual camera changes, it blends from wherever the camera is at that moment
// (perhaps mid-blend) to the new one over defaultBlend seconds of scaled time, easing in and
// out, following the new one if it moves. Outside blends it copies the live camera's pose and
// lens. With no live virtual camera the camera stays where it is.
//
// A shake offset (world units), set by whoever shakes the view, moves the shown pose without
// moving what the brain blends from or to.
//
// Authored field: defaultBlend (seconds, 0.5; 0 cuts).
#include "engine/Component.h"
#include "engine/camera/CameraState.h"
#include "engine/camera/VirtualCamera.h"

namespace engine {

class CameraBrain final : public Component {
  public:
    void Read(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    float defaultBlend() const { return defaultBlend_; }
    void SetDefaultBlend(float seconds) { defaultBlend_ = seconds; }

    Ref<VirtualCamera> ActiveVirtualCamera() const { return active_; }
    glm::vec3 shakeOffset() const { return shakeOffset_; }
    void SetShakeOffset(glm::vec3 offset) { shakeOffset_ = offset; }
    bool IsBlending() const { return blending_; }
    // How far the blend has come, from 0 to 1 (1 when not blending).
    float blendProgress() const;

    // One frame: shows `live` (none when no virtual camera is live) after `deltaTime` scaled
    // seconds. The camera system calls it.
    void UpdateView(const Ref<VirtualCamera>& live, float deltaTime);

  private:
    CameraState Current() const;
    void Show(const CameraState& state);

    float defaultBlend_ = 0.5f;
    Ref<VirtualCamera> active_;
    bool shownAny_ = false;
    bool blending_ = false;
    CameraState blendFrom_;
    glm::vec3 shakeOffset_{0.0f};
    glm::vec3 shownShake_{0.0f};  // the offset in the pose last shown
    float blendElapsed_ = 0.0f;
};

}  // namespace engine
