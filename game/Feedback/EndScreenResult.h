#pragma once
// The end screen's account of the match: who won, how, and the match's figures (rounds played,
// candies each side swallowed, items each side used), from the record the match left; and the
// short sting of the result. Without a record (the scene entered by itself) the screen keeps
// its authored texts and plays no sting.
#include <memory>

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "game/Scripts/TypeWriterEffect.h"
#include "game/SoundManager/EffectSoundBank.h"
#include "game/SoundManager/EffectSoundInstance.h"

class EndScreenResult : public engine::Component {
  public:
    void Read(engine::Fields& fields) override;
    void Start() override;

    const std::shared_ptr<SoundManager::EffectSoundInstance>& Sting() const { return _sting; }

  private:
    engine::Ref<engine::Text> _result;
    engine::Ref<TypeWriterEffect> _ending;
    engine::Ref<engine::Text> _figures;
    engine::Ref<SoundManager::EffectSoundBank> _winSting;
    engine::Ref<SoundManager::EffectSoundBank> _lossSting;
    std::shared_ptr<SoundManager::EffectSoundInstance> _sting;
};
