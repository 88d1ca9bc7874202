#pragma once
// One sound at run time. It makes a scene object of its own that carries an audio source, and
// offers a small chainable interface on it. Once torn down (StopAndDestroy) it is inert for good.
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace SoundManager {

class EffectSoundInstance : public std::enable_shared_from_this<EffectSoundInstance> {
    struct Key {};

  public:
    // Made only through Create: the fade routines keep the instance alive while they run.
    static std::shared_ptr<EffectSoundInstance> Create(std::shared_ptr<engine::AudioClip> audioClip,
                                                       glm::vec3 position, float baseVolume,
                                                       engine::GameObject* parent = nullptr);
    EffectSoundInstance(Key, std::shared_ptr<engine::AudioClip> audioClip, glm::vec3 position,
                        float baseVolume, engine::GameObject* parent);

    // Properties: the getter and the setter share the property's name.
    float BaseVolume() const { return _baseVolume; }
    void BaseVolume(float volume);
    float VolumeMultiplier() const { return _volumeMultiplier; }
    void VolumeMultiplier(float multiplier);
    bool IsPlaying() const;
    bool IsLooping() const;
    void IsLooping(bool looping);
    float Length() const;
    float Time() const;
    void Time(float seconds);

    EffectSoundInstance& Play();
    EffectSoundInstance& Pause();
    EffectSoundInstance& Stop();
    EffectSoundInstance& SetLooping(bool looping);
    EffectSoundInstance& SetBaseVolume(float volume);
    EffectSoundInstance& SetVolumeMultiplier(float multiplier);
    EffectSoundInstance& SetPitch(float pitch);
    EffectSoundInstance& SetSpatialBlend(float spatialBlend);
    EffectSoundInstance& SetMinDistance(float distance);
    EffectSoundInstance& SetMaxDistance(float distance);
    EffectSoundInstance& SetRolloffMode(engine::AudioRolloffMode mode);
    // Which of the player's volume controls it answers to.
    EffectSoundInstance& SetGroup(engine::AudioGroup group);
    EffectSoundInstance& FadeIn(float duration);
    EffectSoundInstance& FadeOut(float duration, bool destroyAfterFade);

    void StopAndDestroy();
    float GetCurrentVolume() const { return _baseVolume * _volumeMultiplier; }

    // For tests and the front-end: what the instance made.
    const engine::Ref<engine::AudioSource>& audioSource() const { return _audioSource; }
    const engine::Ref<engine::GameObject>& soundObject() const { return _soundObject; }
    bool isDestroyed() const { return _isDestroyed; }

  private:
    // A source to act on: there is one and the instance is not torn down.
    engine::AudioSource* Source() const;
    void UpdateVolume();
    engine::Routine FadeInRoutine(float duration);
    engine::Routine FadeOutRoutine(float duration, bool destroyAfterFade);

    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<engine::GameObject> _soundObject;
    float _baseVolume = 1.0f;
    float _volumeMultiplier = 1.0f;
    bool _isDestroyed = false;
};

}  // namespace SoundManager
