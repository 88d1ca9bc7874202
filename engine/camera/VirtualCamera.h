#pragma once
// A virtual camera: a pose and a lens the main camera can take on. The camera brain shows the
// live virtual camera (enabled, on an active object) of highest priority; among equals, the
// one that most recently was enabled or had its priority raised.
//
// Authored fields: priority (10), follow and lookAt (transforms, optional), followOffset
// (optional), fieldOfView (60), nearClipPlane (0.3), farClipPlane (1000). The pose is the
// object's own transform, which the targets move once per frame, before the brain reads it:
// - follow: the camera keeps a fixed world-space offset from the target: followOffset when
//   authored, otherwise its distance from the first target it follows, taken that frame. A new
//   target keeps the same offset.
// - lookAt: the camera then turns to face the target, keeping the world's up.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/camera/CameraState.h"

namespace engine {

class VirtualCamera final : public Component {
  public:
    void Read(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    int priority() const { return priority_; }
    void SetPriority(int priority);
    Ref<Transform> follow() const { return follow_; }
    void SetFollow(Ref<Transform> target) { follow_ = std::move(target); }
    Ref<Transform> lookAt() const { return lookAt_; }
    void SetLookAt(Ref<Transform> target) { lookAt_ = std::move(target); }

    bool hasFollowOffset() const { return hasFollowOffset_; }
    glm::vec3 followOffset() const { return followOffset_; }
    void SetFollowOffset(glm::vec3 offset);

    const LensSettings& lens() const { return lens_; }
    void SetLens(const LensSettings& lens) { lens_ = lens; }
    float fieldOfView() const { return lens_.fieldOfView; }
    void SetFieldOfView(float degrees) { lens_.fieldOfView = degrees; }

    // Its pose and lens as of now.
    CameraState state() const;
    // Moves and turns its transform after its targets; the camera system calls it each frame.
    void TrackTargets();

    // When it last was enabled or raised; the later wins a tie.
    std::uint64_t activationStamp() const { return activationStamp_; }
    void SetActivationStamp(std::uint64_t stamp) { activationStamp_ = stamp; }

  private:
    int priority_ = 10;
    Ref<Transform> follow_;
    Ref<Transform> lookAt_;
    glm::vec3 followOffset_{0.0f};
    bool hasFollowOffset_ = false;
    LensSettings lens_;
    std::uint64_t activationStamp_ = 0;
};

}  // namespace engine
