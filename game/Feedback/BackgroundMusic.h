#pragma once
// A scene's music: its bank played looping from the scene's start; the sound's object is the
// scene's, so it ends with the scene.
#include <memory>

#include "engine/Engine.h"
#include "game/SoundManager/EffectSoundBank.h"
#include "game/SoundManager/EffectSoundInstance.h"

class BackgroundMusic : public engine::Component {
  public:
    void Read(engine::Fields& fields) override;
    void Start() override;

    const std::shared_ptr<SoundManager::EffectSoundInstance>& Playing() const { return _playing; }

  private:
    engine::Ref<SoundManager::EffectSoundBank> _music;
    std::shared_ptr<SoundManager::EffectSoundInstance> _playing;
};
