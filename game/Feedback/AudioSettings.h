#pragma once
// The player's sound settings in the settings store: "musicVolume" and "effectsVolume" in
// percent (0 to 100, full when absent) and "mute" (1 for muted). A value out of range, or of
// the wrong type, reads as the nearest sensible one; nothing is written until the player
// changes a setting.
#include "engine/audio/Audio.h"

namespace AudioSettings {

inline constexpr const char* kMusicKey = "musicVolume";
inline constexpr const char* kEffectsKey = "effectsVolume";
inline constexpr const char* kMuteKey = "mute";
inline constexpr int kStep = 10;  // percent per press of a volume control

engine::AudioLevels Stored();
// The stored levels, into the running audio (at start, and after every change).
void Apply();
// A group's level in percent, changed by `steps` presses (negative lowers), stored and applied.
int Percent(engine::AudioGroup group);
void Step(engine::AudioGroup group, int steps);
bool Muted();
void SetMuted(bool muted);

}  // namespace AudioSettings
