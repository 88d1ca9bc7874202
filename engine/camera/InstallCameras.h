#pragma once
namespace engine {
class Runtime;
// The camera, virtual cameras and the camera brain ("Camera", "CinemachineVirtualCamera" (also
// "VirtualCamera"), "CameraBrain").
void InstallCameras(Runtime& runtime);
}  // namespace engine
