#pragma once
// The audio model as a whole: every enabled audio source, moved on once a frame, and the list
// of those that sound, for the front-end's mixer.
#include <vector>

#include "engine/Runtime.h"
#include "engine/audio/AudioSource.h"

namespace engine {

// The player's volume controls: one level per group (0 to 1) and a mute over everything.
struct AudioLevels {
    float effects = 1.0f;
    float music = 1.0f;
    bool muted = false;
};

class AudioService final : public Service {
  public:
    explicit AudioService(const TimeState& time) : time_(time) {}

    // Sources join while they are enabled on an active object.
    void Add(AudioSource& source);
    void Remove(AudioSource& source);

    // Enabled sources, in the order they were enabled.
    std::vector<Ref<AudioSource>> Sources() const;
    // Those whose clip or one-shots sound now (not paused).
    std::vector<Ref<AudioSource>> PlayingSources() const;

    const AudioLevels& levels() const { return levels_; }
    void SetLevels(AudioLevels levels);  // kept within 0..1
    // What a source sounds at before distance and pan: its volume times its group's level,
    // nothing while muted.
    float GainOf(const AudioSource& source) const;

    // At the start of each frame, by that frame's unscaled time.
    void BeforeUpdate() override;

  private:
    const TimeState& time_;
    std::vector<Ref<AudioSource>> sources_;
    AudioLevels levels_;
};

// The current runtime's audio, for game code and the front-end.
struct Audio {
    static std::vector<Ref<AudioSource>> PlayingSources();
    static AudioLevels Levels();
    static void SetLevels(const AudioLevels& levels);
};

}  // namespace engine
