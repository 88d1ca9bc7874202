#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

void AudioService::Add(AudioSource& source) {
    const Ref<AudioSource> ref(source);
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

void AudioService::BeforeUpdate() {
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    for (const auto& s : sources_)
        s->Advance(time_.unscaledDeltaTime);
}

std::vector<Ref<AudioSource>> Audio::PlayingSources() {
    Runtime* runtime = Runtime::TryCurrent();
    AudioService* audio = runtime ? runtime->FindService<AudioService>() : nullptr;
    if (!audio) {
        Log::Error("audio is not installed in this runtime");
        return {};
    }
    return audio->PlayingSources();
}

}  // namespace engine
