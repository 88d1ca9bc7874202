#include "game/SoundManager/PlayOnce.h"

#include <utility>

namespace SoundManager {

namespace {

bool Ended(const EffectSoundInstance& instance) {
    const engine::AudioSource* source = instance.audioSource().TryGet();
    return instance.isDestroyed() || !source || (!source->isPlaying() && !source->isPaused());
}

// A member, not a free function: clang 14 cannot emit a free coroutine under coverage
// instrumentation (the fuzzing build). It holds nothing.
struct Retirement {
    engine::Routine WhenEnded(std::shared_ptr<EffectSoundInstance> instance) const;
};

engine::Routine Retirement::WhenEnded(std::shared_ptr<EffectSoundInstance> instance) const {
    // The routine's own copy keeps the instance alive; the condition only looks at it (a
    // lambda in a co_await holding a shared_ptr of its own trips GCC 12's coroutines).
    const EffectSoundInstance* const watched = instance.get();
    co_await engine::WaitUntil([watched] { return Ended(*watched); });
    instance->StopAndDestroy();
}

constexpr Retirement kRetirement;

}  // namespace

std::shared_ptr<EffectSoundInstance> PlayOnce(EffectSoundBank& bank, glm::vec3 position) {
    std::shared_ptr<EffectSoundInstance> instance = bank.Play(position);
    if (!Ended(*instance))
        bank.StartRoutine(kRetirement.WhenEnded(instance));
    else
        instance->StopAndDestroy();
    return instance;
}

std::shared_ptr<EffectSoundInstance> PlayOnceAcrossLoads(EffectSoundBank& bank,
                                                         glm::vec3 position) {
    std::shared_ptr<EffectSoundInstance> instance = bank.Play(position);
    if (engine::GameObject* object = instance->soundObject().TryGet()) {
        engine::DontDestroyOnLoad(*object);
        constexpr float kAfterTheEnd = 0.25f;
        engine::Destroy(*object, instance->Length() + kAfterTheEnd);
    }
    return instance;
}

}  // namespace SoundManager
