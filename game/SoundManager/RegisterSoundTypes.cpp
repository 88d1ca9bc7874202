/*
 * Registers the sound bank component with the runtime under the name "EffectSoundBank" when
 * called.
 */
#include "engine/Runtime.h"
#include "game/GameTypes.h"
#include "game/SoundManager/EffectSoundBank.h"

namespace game {

void RegisterSoundTypes(engine::Runtime& runtime) {
    runtime.components().Register<SoundManager::EffectSoundBank>("EffectSoundBank");
}

}  // namespace game
