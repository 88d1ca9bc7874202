#pragma once
// Plays the engine's sounding audio sources on an SDL2 audio device. Once a frame the game
// thread hands over what should sound (each source's clip and one-shots with their volume,
// pitch, looping and playback time, and for positioned sources the gain and pan from the
// main camera); the device's thread mixes it, keeping its own playback positions and
// following the engine's whenever they drift apart (a seek, a restart). A voice the engine lets
// go of before its end (paused, stopped) fades out over a few milliseconds instead of stopping
// on whatever sample it had reached, and one that comes back mid-clip (resumed) fades in.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Runtime.h"

namespace engine::frontend {

// A decoded clip, kept small: 16-bit samples at the file's own rate, mono or stereo. The
// mixer resamples as it plays.
struct PcmClip {
    std::vector<std::int16_t> samples;  // interleaved when stereo
    int channels = 1;
    int rate = 48000;
    std::size_t frameCount() const { return channels > 0 ? samples.size() / channels : 0; }
    float Sample(std::size_t frame, int channel) const {
        return static_cast<float>(samples[frame * channels + (channel < channels ? channel : 0)]) *
               (1.0f / 32768.0f);
    }
};

class AudioMixer {
  public:
    static constexpr int kRate = 48000;

    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    ~AudioMixer();

    // Opens the default output device; false and why when there is none (the game then runs
    // silent).
    bool Open(std::string& error);
    bool isOpen() const { return device_ != 0; }
    // Hands the frame's sounding sources over to the device's thread.
    void Update(Runtime& runtime);

    // What the device thread plays: one voice per sounding clip.
    struct Voice {
        std::uint64_t key = 0;  // the same sound in consecutive frames
        std::shared_ptr<const PcmClip> pcm;
        float time = 0.0f;  // the engine's playback position, seconds
        float pitch = 1.0f;
        bool loop = false;
        float left = 1.0f, right = 1.0f;  // gains
    };
    // What should sound now of the runtime's sources, as Update hands it over (no device is
    // needed: tests mix it themselves).
    std::vector<Voice> VoicesOf(Runtime& runtime);
    // What should sound from now on (Update's part once it has read the sources).
    void Submit(std::vector<Voice> voices);
    // Mixes the voices into interleaved stereo frames; the device's thread calls it.
    void Mix(float* out, int frameCount);

  private:
    std::shared_ptr<const PcmClip> Decode(const std::filesystem::path& file);
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    struct Playing {
        Voice voice;
        double position = 0.0;            // in frames
        float left = 0.0f, right = 0.0f;  // gains reached, ramped towards the voice's
        float open = 0.0f;                // its fade: 0 silent .. 1 fully open
        float openStep = 0.0f;            // per frame, towards 1 while heard, 0 once let go
        bool seen = false;
        bool finished = false;  // played to its end, not looping
    };

    std::uint32_t device_ = 0;
    std::map<std::string, std::shared_ptr<const PcmClip>> clips_;  // by file; null = unreadable
    std::mutex mutex_;
    std::vector<Voice> pending_;                // guarded by mutex_
    bool pendingNew_ = false;                   // guarded by mutex_
    std::map<std::uint64_t, Playing> playing_;  // device thread only
};

}  // namespace engine::frontend
