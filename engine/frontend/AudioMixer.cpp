#include "engine/frontend/AudioMixer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/audio/Audio.h"
#include "engine/camera/Camera.h"

namespace engine::frontend {

namespace {

// Playback further than this from the engine's position (seconds) is set back to it.
constexpr double kResyncSeconds = 0.15;
constexpr float kMasterGain = 0.8f;
// A new voice opens over this many frames (1 ms): enough against a click, short enough to keep
// a tap's attack, which a ramp over a whole buffer would all but swallow.
constexpr int kAttackFrames = 48;
// A voice let go of mid-sample (a pause, a stop) closes over this many frames (5 ms), and one
// that comes back mid-clip (the pause's end) opens over as many: no click either way.
constexpr int kFadeFrames = 240;
// The engine's clock can run on a frame or two past a sound's start before the next buffer
// takes it up: a voice first heard this close to its start plays from its first frame.
constexpr double kFreshSeconds = 0.05;

std::filesystem::path ClipFile(const std::filesystem::path& root, const std::string& file) {
    std::filesystem::path relative = std::filesystem::path(file).lexically_normal();
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..")
        return {};
    if (relative.extension() != ".wav")
        relative += ".wav";
    return root / relative;
}

// The id sits above the low 16 bits and the slot within them: id 3 and slot 2 give 196610. The
// cast to 32 bits first keeps a negative id from spreading its sign over the upper half.
std::uint64_t VoiceKey(int sourceId, int slot) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(sourceId)) << 16) ^
           static_cast<std::uint64_t>(slot);
}

}  // namespace

// The device is closed while the other members still exist, because its callback uses them until
// then.
AudioMixer::~AudioMixer() {
    if (device_)
        SDL_CloseAudioDevice(device_);
}

bool AudioMixer::Open(std::string& error) {
    // Without sound cards ALSA can only fail, noisily; sound servers may still be reached. Only
    // on a desktop Linux: elsewhere (a browser, a phone) the platform's own driver is the one.
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ignored;
    if (!std::getenv("SDL_AUDIODRIVER") && !std::filesystem::exists("/dev/snd", ignored))
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio,jack");
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioMixer::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// Each file is loaded once. A failure is cached as null as well, so it is logged once and not
// tried again every frame. The cache has no lock and belongs to the game thread.
std::shared_ptr<const PcmClip> AudioMixer::Decode(const std::filesystem::path& file) {
    const std::string key = file.string();
    if (const auto found = clips_.find(key); found != clips_.end())
        return found->second;
    std::shared_ptr<PcmClip> clip;
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(key.c_str(), &spec, &data, &length)) {
        // Only the sample format changes here; rate and channels stay as the file has them.
        const int channels = std::min<int>(spec.channels, 2);
        SDL_AudioCVT convert{};
        if (SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                              static_cast<Uint8>(channels), spec.freq) >= 0) {
            // SDL converts in place, so the buffer must hold the largest intermediate size, which
            // is the length times len_mult.
            std::vector<Uint8> buffer(static_cast<std::size_t>(length) *
                                      static_cast<std::size_t>(std::max(convert.len_mult, 1)));
            std::memcpy(buffer.data(), data, length);
            convert.buf = buffer.data();
            convert.len = static_cast<int>(length);
            if (convert.needed == 0 || SDL_ConvertAudio(&convert) == 0) {
                // Without a conversion len_cvt is not filled in, and the loaded length is the size
                // to use.
                const std::size_t bytes =
                    convert.needed ? static_cast<std::size_t>(convert.len_cvt) : length;
                clip = std::make_shared<PcmClip>();
                clip->channels = channels;
                clip->rate = spec.freq;
                clip->samples.resize(bytes / sizeof(std::int16_t));
                std::memcpy(clip->samples.data(), buffer.data(),
                            clip->samples.size() * sizeof(std::int16_t));
            }
        }
        SDL_FreeWAV(data);
    }
    if (!clip)
        Log::Warning("audio: cannot play '" + key + "': " + SDL_GetError());
    clips_[key] = clip;
    return clip;
}

void AudioMixer::Update(Runtime& runtime) {
    if (!device_)
        return;
    Submit(VoicesOf(runtime));
}

std::vector<AudioMixer::Voice> AudioMixer::VoicesOf(Runtime& runtime) {
    std::vector<Voice> voices;
    const AudioService* audio = runtime.FindService<AudioService>();
    if (!audio)
        return voices;
    const Ref<Camera> camera = Camera::main();
    const Camera* listener = camera.TryGet();
    const glm::vec3 ear = listener ? listener->transform().position() : glm::vec3(0.0f);
    const glm::vec3 right = listener ? listener->transform().right() : glm::vec3(1, 0, 0);
    const auto& root = runtime.resources().root();

    for (const Ref<AudioSource>& ref : audio->PlayingSources()) {
        const AudioSource* source = ref.TryGet();
        if (!source)
            continue;
        // Positioned sound fades with distance and pans to its side, as much as it is positioned.
        const float blend = source->spatialBlend();
        float gain = audio->GainOf(*source) * kMasterGain;
        float pan = 0.0f;
        if (blend > 0.0f) {
            const glm::vec3 offset = source->transform().position() - ear;
            const float distance = glm::length(offset);
            gain *= 1.0f - blend + blend * source->DistanceGain(distance);
            if (distance > 1e-4f)
                pan = blend * std::clamp(glm::dot(offset / distance, right), -1.0f, 1.0f);
        }
        const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;  // equal power
        const float left = gain * std::cos(angle) * 1.41421356f;
        const float rightGain = gain * std::sin(angle) * 1.41421356f;
        const auto add = [&](const std::shared_ptr<AudioClip>& clip, int slot, float time,
                             float scale, bool loop) {
            if (!clip || clip->file.empty())
                return;
            const auto file =
                clip->fileOnDisk.empty() ? ClipFile(root, clip->file) : clip->fileOnDisk;
            auto pcm = file.empty() ? nullptr : Decode(file);
            if (!pcm || pcm->frameCount() == 0)
                return;
            voices.push_back({VoiceKey(source->GetInstanceID(), slot), std::move(pcm), time,
                              source->pitch, loop, left * scale, rightGain * scale});
        };
        if (source->isPlaying())
            add(source->clip, 0, source->time(), 1.0f, source->loop);
        int slot = 1;
        for (const auto& shot : source->oneShots())
            add(shot.clip, slot++, shot.time, shot.volumeScale, false);
    }
    return voices;
}

void AudioMixer::Submit(std::vector<Voice> voices) {
    std::lock_guard lock(mutex_);
    // Replaces a list the device has not taken yet. Nothing is lost, since each list is complete;
    // an empty one silences everything.
    pending_ = std::move(voices);
    pendingNew_ = true;
}

void AudioMixer::Callback(void* self, std::uint8_t* stream, int bytes) {
    // A stereo float frame is 8 bytes, so 8192 bytes are 1024 frames.
    static_cast<AudioMixer*>(self)->Mix(reinterpret_cast<float*>(stream),
                                        bytes / static_cast<int>(2 * sizeof(float)));
}

void AudioMixer::Mix(float* out, int frameCount) {
    {
        std::lock_guard lock(mutex_);
        if (pendingNew_) {
            pendingNew_ = false;
            for (auto& [key, playing] : playing_)
                playing.seen = false;
            for (const Voice& voice : pending_) {
                auto [it, added] = playing_.try_emplace(voice.key);
                Playing& p = it->second;
                const double rate = voice.pcm->rate;
                const double engineFrame = static_cast<double>(voice.time) * rate;
                const bool otherClip = !added && p.voice.pcm != voice.pcm;
                // A clip that does not loop and went back was started again (a short one
                // never drifts far enough to tell).
                const bool restarted = !added && !voice.loop && voice.time + 1e-4f < p.voice.time;
                if (added || otherClip || restarted ||
                    std::abs(p.position - engineFrame) > kResyncSeconds * rate) {
                    p.position = engineFrame;
                    p.finished = false;  // a restart or a seek
                }
                const bool fresh = voice.time < kFreshSeconds;
                if (added && fresh)
                    p.position = 0.0;
                p.voice = voice;
                if (added) {
                    p.left = voice.left;
                    p.right = voice.right;
                    p.open = 0.0f;
                }
                // A new sound opens at once; one heard again mid-clip, or taken up again while
                // it was closing, opens gently from where its fade stands.
                p.openStep =
                    1.0f / static_cast<float>(added && fresh ? kAttackFrames : kFadeFrames);
                p.seen = true;
            }
            for (auto& [key, playing] : playing_) {
                if (!playing.seen)
                    playing.openStep = -1.0f / static_cast<float>(kFadeFrames);
            }
            // Gone for good: ended, or closed all the way.
            std::erase_if(playing_, [](const auto& entry) {
                const Playing& p = entry.second;
                return !p.seen && (p.finished || p.open <= 0.0f);
            });
        }
    }
    std::fill(out, out + static_cast<std::ptrdiff_t>(frameCount) * 2, 0.0f);
    for (auto& [key, p] : playing_) {
        if (p.finished || (p.openStep < 0.0f && p.open <= 0.0f))
            continue;  // until the engine lets go of it or starts it again
        const PcmClip& pcm = *p.voice.pcm;
        const double length = static_cast<double>(pcm.frameCount());
        const float stepLeft = (p.voice.left - p.left) / static_cast<float>(frameCount);
        const float stepRight = (p.voice.right - p.right) / static_cast<float>(frameCount);
        const double step = static_cast<double>(p.voice.pitch) * pcm.rate / kRate;
        for (int i = 0; i < frameCount; ++i) {
            if (p.voice.loop) {
                p.position = std::fmod(p.position, length);
                if (p.position < 0.0)
                    p.position += length;
            } else if (p.position < 0.0 || p.position >= length) {
                p.finished = true;
                break;
            }
            p.open = std::clamp(p.open + p.openStep, 0.0f, 1.0f);
            if (p.open <= 0.0f && p.openStep < 0.0f)
                break;  // closed: it waits, silent, for the engine to take it up or drop it
            const auto index = static_cast<std::size_t>(p.position);
            const float t = static_cast<float>(p.position - static_cast<double>(index));
            const std::size_t next =
                index + 1 < pcm.frameCount() ? index + 1 : (p.voice.loop ? 0 : index);
            const float l = pcm.Sample(index, 0) * (1.0f - t) + pcm.Sample(next, 0) * t;
            const float r = pcm.Sample(index, 1) * (1.0f - t) + pcm.Sample(next, 1) * t;
            p.left += stepLeft;
            p.right += stepRight;
            out[i * 2] += l * p.left * p.open;
            out[i * 2 + 1] += r * p.right * p.open;
            p.position += step;
        }
    }
    for (int i = 0; i < frameCount * 2; ++i)
        out[i] = std::tanh(out[i]);  // soft limit where sounds pile up
}

}  // namespace engine::frontend
