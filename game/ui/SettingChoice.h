#pragma once
// A match choice of the title and the pause panel: each press of its button steps the stored
// choice on (easy, normal, hard, easy... or classic, varied, classic...) and its label says
// which is chosen, after its name ("难度：普通"). `setting` names the choice: "difficulty" or
// "rounds". A match keeps what it started with; in the pause panel the name says the choice is
// for the next match ("下局难度").
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class SettingChoice : public engine::Component {
  public:
    std::string setting;

    void Read(engine::Fields& fields) override;
    void Start() override;
    void LateUpdate() override;

    // The stored choice, in the label's words.
    std::string Chosen() const;
    void StepOn();
    engine::Ref<engine::Button> Button() const { return _button; }

  private:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Text> _label;
    std::string _name;  // the label's words before the choice, in Chinese
};
