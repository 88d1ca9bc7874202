#pragma once
// One volume row of the settings panel: a minus and a plus button that step the group's level
// by 10 % (kept within 0 and 100, stored at once) and the level shown as a percentage.
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class VolumeControl : public engine::Component {
  public:
    engine::AudioGroup group = engine::AudioGroup::Effects;

    void Read(engine::Fields& fields) override;
    void Start() override;
    void LateUpdate() override;

    engine::Ref<engine::Button> Minus() const { return _minus; }
    engine::Ref<engine::Button> Plus() const { return _plus; }

  private:
    engine::Ref<engine::Button> _minus;
    engine::Ref<engine::Button> _plus;
    engine::Ref<engine::Text> _value;
};
