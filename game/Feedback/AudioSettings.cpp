/*
 * Keeps volumes as whole percents in the settings store and hands them to the audio service as
 * fractions of one. Step and SetMuted write the store first and then call Apply, which reads all
 * three values afresh through Stored. No level is held here, so the store stays the one source.
 */
#include "game/Feedback/AudioSettings.h"

#include <algorithm>

#include "engine/Engine.h"

namespace AudioSettings {

namespace {

const char* KeyOf(engine::AudioGroup group) {
    return group == engine::AudioGroup::Music ? kMusicKey : kEffectsKey;
}

}  // namespace

int Percent(engine::AudioGroup group) {
    return std::clamp(engine::Settings().GetInt(KeyOf(group), 100), 0, 100);
}

bool Muted() {
    return engine::Settings().GetInt(kMuteKey, 0) != 0;
}

engine::AudioLevels Stored() {
    engine::AudioLevels levels;
    levels.effects = static_cast<float>(Percent(engine::AudioGroup::Effects)) / 100.0f;
    levels.music = static_cast<float>(Percent(engine::AudioGroup::Music)) / 100.0f;
    levels.muted = Muted();
    return levels;
}

void Apply() {
    // Quietly: a runtime without audio has nothing to set.
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    if (auto* audio = runtime ? runtime->FindService<engine::AudioService>() : nullptr)
        audio->SetLevels(Stored());
}

void Step(engine::AudioGroup group, int steps) {
    // The stored value is clamped before the step and the sum after it: 250 reads as 100, and one
    // press down gives 90.
    const int percent = std::clamp(Percent(group) + steps * kStep, 0, 100);
    engine::Settings().SetInt(KeyOf(group), percent);
    Apply();
}

void SetMuted(bool muted) {
    engine::Settings().SetInt(kMuteKey, muted ? 1 : 0);
    Apply();
}

}  // namespace AudioSettings
