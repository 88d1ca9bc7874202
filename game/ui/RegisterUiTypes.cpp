/*
 * Enters the UI component types in the runtime's component registry, each under a string equal to
 * its class name. The string is written out separately, so renaming a class does not change the
 * name it is registered under.
 */
#include "engine/Runtime.h"
#include "game/GameTypes.h"
#include "game/ui/HowToPlayPanel.h"
#include "game/ui/SettingChoice.h"
#include "game/ui/SettingSwitch.h"
#include "game/ui/VelUIMgr.h"
#include "game/ui/VirtualCamera.h"
#include "game/ui/VolumeControl.h"

namespace game {

void RegisterUiTypes(engine::Runtime& runtime) {
    auto& components = runtime.components();
    components.Register<VelUIMgr>("VelUIMgr");
    components.Register<HowToPlayPanel>("HowToPlayPanel");
    components.Register<SettingSwitch>("SettingSwitch");
    components.Register<SettingChoice>("SettingChoice");
    components.Register<VolumeControl>("VolumeControl");
    // Takes the name from the engine's own virtual camera, which stays "CinemachineVirtualCamera".
    components.Register<VirtualCamera>("VirtualCamera");
}

}  // namespace game
