#include "engine/BuiltIns.h"

#include "engine/Runtime.h"
#include "engine/animation/InstallAnimation.h"
#include "engine/camera/InstallCameras.h"
#include "engine/input/InstallInput.h"
#include "engine/render/InstallRendering.h"

namespace engine {

void InstallBuiltIns(Runtime& runtime) {
    InstallRendering(runtime);
    InstallCameras(runtime);
    InstallAnimation(runtime);
    InstallInput(runtime);
}

}  // namespace engine
