#pragma once
// A sound player on a scene object (authored as "AudioSource"). This is the model the
// front-end's mixer plays from: it keeps each source's clip, settings and playback position.
//
// While playing, the position advances every frame by the unscaled frame time × pitch (sound
// ignores the time scale). At the clip's end a looping source wraps round; any other stops
// and goes back to 0. A negative pitch plays backwards, from the end when started at 0.
// Disabling the source, or deactivating its object, stops it; with playOnAwake it plays
// again each time it is enabled with a clip.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace engine {

// How a positioned sound fades with distance (authored as 0, 1, 2).
enum class AudioRolloffMode { Logarithmic, Linear, Custom };
// Which of the player's volume controls a source answers to (authored as 0, 1).
enum class AudioGroup { Effects, Music };

class AudioSource final : public Component {
  public:
    std::shared_ptr<AudioClip> clip;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float minDistance = 1.0f;    // full volume within this distance (world units)
    float maxDistance = 500.0f;  // no more fading beyond it
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    AudioGroup group = AudioGroup::Effects;

    void Read(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    float volume() const { return volume_; }
    void SetVolume(float volume);  // kept within 0..1
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);  // 0 = plain stereo, 1 = fully positioned; kept within 0..1

    // Starts the clip: from the set time when stopped, from the start when playing or paused.
    // Without a clip, or on a disabled source, it warns and does nothing.
    void Play();
    void Pause();
    void UnPause();
    void Stop();  // also ends the one-shots; the time goes back to 0
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }

    // Playback position of the clip in seconds; set within 0..length (0 without a clip).
    float time() const { return time_; }
    void SetTime(float seconds);

    // Plays a clip over whatever else this source plays, at volume × volumeScale, without
    // touching clip, time or isPlaying. Stop ends it; Pause holds it.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale;
        float time;
    };
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    // Something of this source sounds now: its clip or a one-shot, not paused.
    bool isSounding() const { return !paused_ && (playing_ || !oneShots_.empty()); }

    // The gain of a positioned sound at a distance from the listener, by the rolloff mode.
    // There are no authored curves here: Custom fades as Logarithmic does.
    float DistanceGain(float distance) const;

    // Moves the playback on by a stretch of real time (the audio service calls it each frame).
    void Advance(float seconds);

  private:
    float volume_ = 1.0f;
    float spatialBlend_ = 0.0f;
    float time_ = 0.0f;
    bool playing_ = false;
    bool paused_ = false;
    std::vector<OneShot> oneShots_;
};

// The listener the front-end mixes positioned sounds for (usually on the main camera).
class AudioListener final : public Component {};

}  // namespace engine
