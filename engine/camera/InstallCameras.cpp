#include "engine/camera/InstallCameras.h"

#include "engine/camera/CameraService.h"

namespace engine {

void InstallCameras(Runtime& runtime) {
    auto& components = runtime.components();
    components.Register<Camera>("Camera");
    components.Register<CameraBrain>("CameraBrain");
    // The game has a thin component of its own named "VirtualCamera" that wraps this one; when
    // it registers, it takes that name, and "CinemachineVirtualCamera" still names this one.
    if (!components.Has("VirtualCamera"))
        components.Register<VirtualCamera>("VirtualCamera");
    components.Register<VirtualCamera>("CinemachineVirtualCamera");
    if (!runtime.FindService<CameraService>())
        runtime.AddService(std::make_unique<CameraService>(runtime.time()));
}

}  // namespace engine
