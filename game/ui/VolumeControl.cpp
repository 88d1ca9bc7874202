/*
 * Steps one audio group's level from two buttons and shows it as a percentage. The level lives in
 * AudioSettings, so the label is reread each frame.
 */
#include "game/ui/VolumeControl.h"

#include <string>

#include "engine/Content.h"
#include "game/Feedback/AudioSettings.h"

void VolumeControl::Read(engine::Fields& fields) {
    fields.Get("group", group);
    fields.Get("_minus", _minus);
    fields.Get("_plus", _plus);
    fields.Get("_value", _value);
}

void VolumeControl::Start() {
    // Copied so that the listeners need no pointer to this component; they keep the group set at
    // Start.
    const engine::AudioGroup controlled = group;
    if (_minus)
        _minus->onClick.AddListener([controlled] { AudioSettings::Step(controlled, -1); });
    if (_plus)
        _plus->onClick.AddListener([controlled] { AudioSettings::Step(controlled, +1); });
    LateUpdate();
}

void VolumeControl::LateUpdate() {
    if (!_value)
        return;
    const std::string shown = std::to_string(AudioSettings::Percent(group)) + "%";
    if (_value->text != shown)
        _value->text = shown;
}
