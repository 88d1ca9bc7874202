#pragma once
// A switch of the settings panel: its button flips a stored on/off setting and its label says
// which it is ("静音：开" / "静音：关"). `setting` names what it switches: "mute" (all sound)
// or "fastOpponent" (the opponent's turn at double speed).
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class SettingSwitch : public engine::Component {
  public:
    std::string setting;

    void Read(engine::Fields& fields) override;
    void Start() override;
    void LateUpdate() override;

    bool On() const;
    void Flip();
    engine::Ref<engine::Button> Button() const { return _button; }

  private:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Text> _label;
    std::string _name;  // the label's words before the state, in Chinese
};
