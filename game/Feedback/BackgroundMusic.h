#pragma once
// A scene's music: its bank played looping, from the scene's start or `_delay` seconds later
// (the end screen lets its sting sound first), rising from silence over `_fadeIn` seconds. The
// sound's object is the scene's, so it ends with the scene. Both waits are in unscaled time:
// music is not the match's to pause.
#include <memory>

#include "engine/Engine.h"
#include "game/SoundManager/EffectSoundBank.h"
#include "game/SoundManager/EffectSoundInstance.h"

class BackgroundMusic : public engine::Component {
  public:
    void Read(engine::Fields& fields) override;
    void Start() override;
    void Update() override;

    const std::shared_ptr<SoundManager::EffectSoundInstance>& Playing() const { return _playing; }

  private:
    void Begin();

    engine::Ref<SoundManager::EffectSoundBank> _music;
    float _delay = 0.0f;
    float _fadeIn = 0.0f;
    float _age = 0.0f;  // unscaled seconds since the scene's start
    bool _started = false;
    std::shared_ptr<SoundManager::EffectSoundInstance> _playing;
};
