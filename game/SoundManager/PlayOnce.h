#pragma once
// A bank's sound played once and let go when it has played to its end. Sound runs in real
// time while waits run in scaled time, so the end is heard from the source itself: a pause
// holds the sound and its retirement alike, and a faster game does not cut it short.
#include <memory>

#include <glm/vec3.hpp>

#include "game/SoundManager/EffectSoundBank.h"
#include "game/SoundManager/EffectSoundInstance.h"

namespace SoundManager {

// The instance, playing, at the world position; its retirement runs on the bank's object.
std::shared_ptr<EffectSoundInstance> PlayOnce(EffectSoundBank& bank, glm::vec3 position);

// The same for a sound that must outlive the scene that starts it (a button that loads the
// next scene): its object survives scene loads and is retired a little after the clip's end.
std::shared_ptr<EffectSoundInstance> PlayOnceAcrossLoads(EffectSoundBank& bank, glm::vec3 position);

}  // namespace SoundManager
