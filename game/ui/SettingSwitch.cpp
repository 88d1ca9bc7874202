/*
 * Binds one button and one label to a stored setting chosen by name. Flip only changes the
 * setting; LateUpdate reads it back into the label, so a change made elsewhere shows too.
 */
#include "game/ui/SettingSwitch.h"

#include "engine/Content.h"
#include "game/Feedback/AudioSettings.h"
#include "game/Feedback/MatchPace.h"

void SettingSwitch::Read(engine::Fields& fields) {
    fields.Require("setting", setting);
    // On and Flip treat every name other than mute as the fast opponent, so an unknown name has to
    // be refused here.
    if (setting != AudioSettings::kMuteKey && setting != MatchPace::kFastOpponentKey)
        throw engine::ContentError(
            fields.pointer() + "/setting",
            "switches \"mute\" or \"fastOpponent\", not \"" + setting + "\"");
    fields.Get("_button", _button);
    fields.Get("_label", _label);
    fields.Get("_name", _name);
}

void SettingSwitch::Start() {
    // The listener holds a checked ref, so a click that arrives after this component is gone does
    // nothing.
    const engine::Ref<SettingSwitch> self(this);
    if (_button)
        _button->onClick.AddListener([self] {
            if (self)
                self->Flip();
        });
    LateUpdate();
}

bool SettingSwitch::On() const {
    return setting == AudioSettings::kMuteKey ? AudioSettings::Muted() : MatchPace::FastOpponent();
}

void SettingSwitch::Flip() {
    if (setting == AudioSettings::kMuteKey)
        AudioSettings::SetMuted(!On());
    else
        MatchPace::SetFastOpponent(!On());
}

void SettingSwitch::LateUpdate() {
    if (!_label)
        return;
    const std::string shown = _name + (On() ? "：开" : "：关");
    if (_label->text != shown)
        _label->text = shown;
}
