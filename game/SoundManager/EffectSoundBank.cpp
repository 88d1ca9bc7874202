/*
 * Turns authored sound settings into playing instances. Each play call goes through
 * Play(position), which builds an instance, applies the settings and starts it. PlayOneShot adds a
 * routine on the bank that tears the instance down later; the other calls leave that to the
 * caller.
 */
#include "game/SoundManager/EffectSoundBank.h"

#include <algorithm>
#include <utility>

#include "engine/Transform.h"

namespace SoundManager {

void EffectSoundBank::Read(engine::Fields& fields) {
    fields.Get("soundClip", soundClip);
    fields.Get("BaseVolume", BaseVolume);
    fields.Get("pitch", pitch);
    fields.Get("spatialBlend", spatialBlend);
    fields.Get("group", group);
    fields.Get("minDistance", minDistance);
    fields.Get("maxDistance", maxDistance);
    fields.Get("rolloffMode", rolloffMode);
    // Out-of-range values are pulled to the nearest limit, so an authored pitch of 5 becomes 3.
    // The distances are taken as authored.
    BaseVolume = std::clamp(BaseVolume, 0.0f, 1.0f);
    pitch = std::clamp(pitch, -3.0f, 3.0f);
    spatialBlend = std::clamp(spatialBlend, 0.0f, 1.0f);
}

std::shared_ptr<EffectSoundInstance> EffectSoundBank::Play(glm::vec3 position) {
    auto instance = EffectSoundInstance::Create(soundClip, position, BaseVolume);
    // Create sets its own defaults for blend, rolloff and distances, so the bank's values must
    // replace them before Play starts the sound. With no clip, Create logs an error and this whole
    // chain does nothing.
    instance->SetPitch(pitch)
        .SetSpatialBlend(spatialBlend)
        .SetMinDistance(minDistance)
        .SetMaxDistance(maxDistance)
        .SetRolloffMode(rolloffMode)
        .SetGroup(group)
        .Play();
    return instance;
}

std::shared_ptr<EffectSoundInstance> EffectSoundBank::Play() {
    return Play(transform().position());
}

std::shared_ptr<EffectSoundInstance> EffectSoundBank::PlayAtOrigin() {
    return Play(glm::vec3(0.0f));
}

std::shared_ptr<EffectSoundInstance> EffectSoundBank::PlayOneShot(glm::vec3 position) {
    auto instance = Play(position);
    StartRoutine(DestroyAfterDelay(instance, instance->Length()));
    return instance;
}

std::shared_ptr<EffectSoundInstance> EffectSoundBank::PlayOneShot() {
    return PlayOneShot(transform().position());
}

// The by-value shared_ptr keeps the instance alive until the wait is over, even if the caller
// drops its copy. An instance already torn down by then is left as it is.
engine::Routine EffectSoundBank::DestroyAfterDelay(std::shared_ptr<EffectSoundInstance> instance,
                                                   float delay) {
    co_await engine::NextFrame();
    co_await engine::Wait(delay);
    if (instance)
        instance->StopAndDestroy();
}

void EffectSoundBank::OnValidate() const {
    if (!soundClip)
        engine::Log::Warning("SoundClip is not assigned in " + gameObject().name() + "!");
}

}  // namespace SoundManager
