/*
 * Starts a looping sound once a delay has passed, then raises its volume multiplier frame by frame
 * until it reaches 1.
 */
#include "game/Feedback/BackgroundMusic.h"

#include <algorithm>

#include "engine/Content.h"
#include "engine/Time.h"

void BackgroundMusic::Read(engine::Fields& fields) {
    fields.Get("_music", _music);
    fields.Get("_delay", _delay);
    fields.Get("_fadeIn", _fadeIn);
}

void BackgroundMusic::Start() {
    if (_delay <= 0.0f)
        Begin();
}

void BackgroundMusic::Begin() {
    // Set before the bank is checked, so a scene without music tries once, not every frame.
    _started = true;
    if (!_music)
        return;
    _playing = _music->Play();
    if (!_playing)
        return;
    _playing->SetLooping(true);
    if (_fadeIn > 0.0f)
        _playing->SetVolumeMultiplier(0.0f);
}

void BackgroundMusic::Update() {
    _age += engine::Time::unscaledDeltaTime();
    if (!_started && _age >= _delay)
        Begin();
    // With a delay of 2 and a fade of 4, age 3 gives 0.25.
    if (_playing && _fadeIn > 0.0f && _playing->VolumeMultiplier() < 1.0f)
        _playing->SetVolumeMultiplier(std::min(1.0f, (_age - _delay) / _fadeIn));
}
