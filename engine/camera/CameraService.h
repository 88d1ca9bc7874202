#pragma once
// The cameras of the running scenes. Each frame, after the late updates, the virtual cameras
// follow their targets and then every camera brain shows the live virtual camera.
#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "engine/Runtime.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"

namespace engine {

class CameraService final : public Service {
  public:
    explicit CameraService(const TimeState& time) : time_(time) {}

    // The current runtime's camera service; Find writes an error line when it is missing.
    static CameraService* Find();
    static CameraService* FindQuietly();

    void AfterLateUpdate() override;

    // Enabled cameras on active objects, in the order they were enabled.
    const std::vector<Ref<Camera>>& cameras() const { return cameras_; }
    Ref<Camera> MainCamera() const;
    const std::vector<Ref<VirtualCamera>>& virtualCameras() const { return virtualCameras_; }
    // The live virtual camera of highest priority (the later enabled or raised among equals).
    Ref<VirtualCamera> LiveVirtualCamera() const;

    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(VirtualCamera& camera);  // stamps it as just enabled
    void Remove(VirtualCamera& camera);
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain);

    std::uint64_t NextStamp() { return ++stamps_; }

  private:
    const TimeState& time_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<VirtualCamera>> virtualCameras_;
    std::vector<Ref<CameraBrain>> brains_;
    std::uint64_t stamps_ = 0;
};

}  // namespace engine
