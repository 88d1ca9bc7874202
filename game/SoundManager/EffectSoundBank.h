#pragma once
// An authored sound: one clip and the settings it is to sound with. Its play operations make a
// new EffectSoundInstance from them, start it and hand it back; whoever keeps it ends it.
#include <memory>

#include <glm/vec3.hpp>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/SoundManager/EffectSoundInstance.h"

namespace SoundManager {

class EffectSoundBank : public engine::Component {
  public:
    // 音效设置
    std::shared_ptr<engine::AudioClip> soundClip;
    float BaseVolume = 1.0f;                                 // 0 to 1
    float pitch = 1.0f;                                      // -3 to 3
    float spatialBlend = 0.0f;                               // 0 to 1
    engine::AudioGroup group = engine::AudioGroup::Effects;  // the volume control it answers to
    // 3D音效设置
    float minDistance = 1.0f;
    float maxDistance = 50.0f;
    engine::AudioRolloffMode rolloffMode = engine::AudioRolloffMode::Logarithmic;

    // Reads the authored values, kept within their ranges as the authoring tool keeps them.
    void Read(engine::Fields& fields) override;

    std::shared_ptr<EffectSoundInstance> Play(glm::vec3 position);
    std::shared_ptr<EffectSoundInstance> Play();  // at the bank's own position
    std::shared_ptr<EffectSoundInstance> PlayAtOrigin();
    // As Play, and retired after the clip's length.
    std::shared_ptr<EffectSoundInstance> PlayOneShot(glm::vec3 position);
    std::shared_ptr<EffectSoundInstance> PlayOneShot();

    engine::Routine DestroyAfterDelay(std::shared_ptr<EffectSoundInstance> instance, float delay);

    // The authoring tool's check whenever the bank is edited.
    void OnValidate() const;
};

}  // namespace SoundManager
