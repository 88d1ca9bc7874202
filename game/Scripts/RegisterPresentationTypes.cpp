/*
 * Registers the camera, box-opening and music components with a runtime, each under a string name
 * that a class rename leaves unchanged.
 */
#include "engine/Runtime.h"
#include "game/GameTypes.h"
#include "game/Scripts/BoxOpeningLook.h"
#include "game/Scripts/CameraManager.h"
#include "game/Scripts/MusicManager.h"

namespace game {

void RegisterPresentationTypes(engine::Runtime& runtime) {
    runtime.components().Register<CameraManager>("CameraManager");
    runtime.components().Register<BoxOpeningLook>("BoxOpeningLook");
    runtime.components().Register<MusicManager>("MusicManager");
}

}  // namespace game
