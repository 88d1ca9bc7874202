#pragma once
// Where a clip is in its playing: the time since its start in clip seconds (it keeps growing
// past the end, so whole loops can be counted), the events passed and the pose at that time.
#include <cstdint>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationPose.h"

namespace engine {

class ClipPlayhead {
  public:
    // A clip of none plays nothing for one second a loop.
    void Start(const AnimationClip* clip, bool loop, double time);

    // Moves on by a step of clip seconds, appending every event passed, in order. The first
    // step after Start also takes the events at the start time itself.
    void Advance(double step, std::vector<ClipEvent>& passed);

    const AnimationClip* clip() const { return clip_; }
    bool loop() const { return loop_; }
    double time() const { return time_; }
    double length() const;
    // Time over length: its whole part counts finished loops.
    double normalizedTime() const { return time_ / length(); }
    // True once a clip that does not loop has reached its end.
    bool finished() const { return !loop_ && time_ >= length(); }

    // The clip's values at this time, each track into its slot (PoseLayout::SlotsOf the clip).
    void SampleInto(const std::vector<std::uint32_t>& slots, PoseBuffer& pose) const;

  private:
    const AnimationClip* clip_ = nullptr;
    bool loop_ = false;
    double time_ = 0.0;
    bool startPending_ = false;
};

}  // namespace engine
