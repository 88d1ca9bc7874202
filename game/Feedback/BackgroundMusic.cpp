/*
 * Plays the authored bank in a loop; without one, Playing() stays null.
 */
#include "game/Feedback/BackgroundMusic.h"

#include "engine/Content.h"

void BackgroundMusic::Read(engine::Fields& fields) {
    fields.Get("_music", _music);
}

void BackgroundMusic::Start() {
    if (!_music)
        return;
    _playing = _music->Play();
    _playing->SetLooping(true);
}
