#pragma once
// Where a clip is in its playing: the time since its start in clip seconds (it keeps growing
// past the end, so whole loops can be counted), the events passed and the pose at that time.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

struct AnimationPoseKey {
    std::string path;
    TrackProperty property;
    // Spelled out: the browser's libc++ has no operator<=> on strings.
    bool operator==(const AnimationPoseKey&) const = default;
    bool operator<(const AnimationPoseKey& other) const {
        return std::tie(path, property) < std::tie(other.path, other.property);
    }
};
// The values a clip (or a blend of clips) gives the objects under an animated object.
using AnimationPose = std::map<AnimationPoseKey, ClipTrackValue>;

// Mixes two poses: values both hold are interpolated by weight (0 = from, 1 = to; "active"
// switches at half way); a value only one holds is taken as it is.
AnimationPose BlendPoses(const AnimationPose& from, const AnimationPose& to, float weight);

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

    void SampleInto(AnimationPose& pose) const;

  private:
    const AnimationClip* clip_ = nullptr;
    bool loop_ = false;
    double time_ = 0.0;
    bool startPending_ = false;
};

}  // namespace engine
