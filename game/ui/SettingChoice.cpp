/*
 * Steps a stored match choice and shows it. The component keeps no copy of the value: a press
 * writes the next one through MatchOptions, and LateUpdate rebuilds the label from what is stored.
 */
#include "game/ui/SettingChoice.h"

#include "engine/Content.h"
#include "game/Rules/MatchOptions.h"

void SettingChoice::Read(engine::Fields& fields) {
    fields.Require("setting", setting);
    // Chosen and StepOn treat whatever is not the difficulty key as rounds, so an unknown name has
    // to stop here.
    if (setting != MatchOptions::kDifficultyKey && setting != MatchOptions::kRoundsKey)
        throw engine::ContentError(fields.pointer() + "/setting",
                                   "chooses \"difficulty\" or \"rounds\", not \"" + setting + "\"");
    fields.Get("_button", _button);
    fields.Get("_label", _label);
    fields.Get("_name", _name);
}

void SettingChoice::Start() {
    const engine::Ref<SettingChoice> self(this);
    if (_button)
        _button->onClick.AddListener([self] {
            // A press after this component is gone does nothing.
            if (self)
                self->StepOn();
        });
    // Fills the label now, not first at the frame's end.
    LateUpdate();
}

std::string SettingChoice::Chosen() const {
    return setting == MatchOptions::kDifficultyKey
               ? MatchOptions::Words(MatchOptions::StoredDifficulty())
               : MatchOptions::Words(MatchOptions::StoredDeals());
}

void SettingChoice::StepOn() {
    if (setting == MatchOptions::kDifficultyKey)
        MatchOptions::SetDifficulty(MatchOptions::Next(MatchOptions::StoredDifficulty()));
    else
        MatchOptions::SetDeals(MatchOptions::Next(MatchOptions::StoredDeals()));
}

void SettingChoice::LateUpdate() {
    if (!_label)
        return;
    const std::string shown = _name + "：" + Chosen();
    if (_label->text != shown)
        _label->text = shown;
}
