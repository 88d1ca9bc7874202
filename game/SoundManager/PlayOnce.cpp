#include "game/SoundManager/PlayOnce.h"

#include <utility>

namespace SoundManager {

namespace {

bool Ended(const EffectSoundInstance& instance) {
    const engine::AudioSource* source = instance.audioSource().TryGet();
    return instance.isDestroyed() || !source || (!source->isPlaying() && !source->isPaused());
}

engine::Routine RetireWhenEnded(std::shared_ptr<EffectSoundInstance> instance) {
    co_await engine::WaitUntil([instance] { return Ended(*instance); });
    instance->StopAndDestroy();
}

}  // namespace

std::shared_ptr<EffectSoundInstance> PlayOnce(EffectSoundBank& bank, glm::vec3 position) {
    std::shared_ptr<EffectSoundInstance> instance = bank.Play(position);
    if (!Ended(*instance))
        bank.StartRoutine(RetireWhenEnded(instance));
    else
        instance->StopAndDestroy();
    return instance;
}

}  // namespace SoundManager
