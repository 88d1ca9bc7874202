#include "engine/Runtime.h"
#include "game/GameTypes.h"
#include "game/Scripts/BoxOpeningLook.h"
#include "game/Scripts/CameraManager.h"
#include "game/ui/VelUIMgr.h"
#include "game/ui/VirtualCamera.h"

namespace game {

void RegisterPresentationTypes(engine::Runtime& runtime) {
    runtime.components().Register<CameraManager>("CameraManager");
    // Takes the name from the engine's own virtual camera, which stays "CinemachineVirtualCamera".
    runtime.components().Register<VirtualCamera>("VirtualCamera");
    runtime.components().Register<VelUIMgr>("VelUIMgr");
    runtime.components().Register<BoxOpeningLook>("BoxOpeningLook");
}

}  // namespace game
