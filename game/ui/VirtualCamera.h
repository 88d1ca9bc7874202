#pragma once
// The game's handle on one virtual camera: its follow and look-at targets and its priority.
#include <cstdint>

#include "engine/Engine.h"
#include "engine/camera/VirtualCamera.h"

class VirtualCamera : public engine::Component {
  public:
    void Awake() override;

    engine::Ref<engine::Transform> Follow() const;
    void SetFollow(const engine::Ref<engine::Transform>& target);
    engine::Ref<engine::Transform> LookAt() const;
    void SetLookAt(const engine::Ref<engine::Transform>& target);
    std::int32_t Priority() const;
    void SetPriority(std::int32_t priority);
    engine::Ref<engine::VirtualCamera> VCam() const { return _vcam; }

  private:
    engine::Ref<engine::VirtualCamera> _vcam;
};
