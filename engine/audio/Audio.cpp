/*
 * Keeps references to the sources that joined, steps their playback once a frame and works out
 * their gain from the volume levels. Sources add themselves when enabled and remove themselves
 * when disabled; references that have gone empty are skipped by the queries and erased on a
 * removal or at the next frame's start. The static Audio functions forward to the current
 * runtime's service, and without one they log an error and return defaults or do nothing.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

void AudioService::Add(AudioSource& source) {
    const Ref<AudioSource> ref(source);
    // A second entry for the same source would advance its position twice a frame.
    if (std::find(sources_.begin(), sources_.end(), ref) == sources_.end())
        sources_.push_back(ref);
}

void AudioService::Remove(AudioSource& source) {
    const Ref<AudioSource> ref(source);
    std::erase_if(sources_, [&](const Ref<AudioSource>& s) { return !s || s == ref; });
}

std::vector<Ref<AudioSource>> AudioService::Sources() const {
    std::vector<Ref<AudioSource>> live;
    for (const auto& s : sources_) {
        if (s)
            live.push_back(s);
    }
    return live;
}

std::vector<Ref<AudioSource>> AudioService::PlayingSources() const {
    std::vector<Ref<AudioSource>> playing;
    for (const auto& s : sources_) {
        if (s && s->isSounding())
            playing.push_back(s);
    }
    return playing;
}

void AudioService::SetLevels(AudioLevels levels) {
    levels.effects = std::clamp(levels.effects, 0.0f, 1.0f);
    levels.music = std::clamp(levels.music, 0.0f, 1.0f);
    levels_ = levels;
}

float AudioService::GainOf(const AudioSource& source) const {
    if (levels_.muted || source.mute)
        return 0.0f;
    // A Music source with volume 0.5 under a music level of 0.4 gives 0.2.
    const float level = source.group == AudioGroup::Music ? levels_.music : levels_.effects;
    return source.volume() * level;
}

void AudioService::BeforeUpdate() {
    // Empty references must go first, since the loop below dereferences without a check.
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    for (const auto& s : sources_)
        s->Advance(time_.unscaledDeltaTime);
}

namespace {

AudioService* Installed() {
    Runtime* runtime = Runtime::TryCurrent();
    AudioService* audio = runtime ? runtime->FindService<AudioService>() : nullptr;
    if (!audio)
        Log::Error("audio is not installed in this runtime");
    return audio;
}

}  // namespace

std::vector<Ref<AudioSource>> Audio::PlayingSources() {
    AudioService* audio = Installed();
    return audio ? audio->PlayingSources() : std::vector<Ref<AudioSource>>{};
}

AudioLevels Audio::Levels() {
    AudioService* audio = Installed();
    return audio ? audio->levels() : AudioLevels{};
}

void Audio::SetLevels(const AudioLevels& levels) {
    if (AudioService* audio = Installed())
        audio->SetLevels(levels);
}

}  // namespace engine
