/*
 * Tracks a time within a clip, collects the events each step passes and samples the tracks. The
 * time grows without wrapping, so loops can be counted from it; only sampling folds it into the
 * clip's length. Start comes first, as it sets the clip.
 */
#include "engine/animation/ClipPlayhead.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationPose BlendPoses(const AnimationPose& from, const AnimationPose& to, float weight) {
    AnimationPose blended = from;
    // A track found in only one pose is taken at full value, not faded. Flags cannot mix, so they
    // switch at weight 0.5.
    for (const auto& [key, target] : to) {
        auto it = blended.find(key);
        if (it == blended.end()) {
            blended.emplace(key, target);
            continue;
        }
        ClipTrackValue& value = it->second;
        value.vector = glm::mix(value.vector, target.vector, weight);
        value.rotation = glm::normalize(glm::slerp(value.rotation, target.rotation, weight));
        if (weight >= 0.5f)
            value.flag = target.flag;
    }
    return blended;
}

void ClipPlayhead::Start(const AnimationClip* clip, bool loop, double time) {
    clip_ = clip;
    loop_ = loop;
    time_ = std::max(0.0, time);
    startPending_ = true;
}

double ClipPlayhead::length() const {
    return clip_ ? static_cast<double>(clip_->duration()) : 1.0;
}

void ClipPlayhead::Advance(double step, std::vector<ClipEvent>& passed) {
    const double from = time_;
    const double to = time_ + std::max(0.0, step);
    const bool withStart = startPending_;
    startPending_ = false;
    time_ = to;
    if (!clip_ || clip_->events().empty())
        return;

    const double length = this->length();
    // A clip that does not loop passes its events once, in its first (and only) round.
    const double firstRound = loop_ ? std::floor(from / length) : 0.0;
    const double lastRound = loop_ ? std::floor(to / length) : 0.0;
    // A step covers times after from up to and including to, so adjoining steps don't repeat an
    // event; only the first step after Start includes its starting time. Looping with length 2, an
    // event at 0.5 and a step from 1.75 to 2.75, rounds 0 and 1 give 0.5 and 2.5, and only 2.5
    // passes.
    for (double round = firstRound; round <= lastRound; round += 1.0) {
        for (const auto& event : clip_->events()) {
            const double at = round * length + event.time;
            if ((at > from || (withStart && at == from)) && at <= to)
                passed.push_back(event);
        }
    }
}

void ClipPlayhead::SampleInto(AnimationPose& pose) const {
    if (!clip_)
        return;
    const double length = this->length();
    const double local = loop_ ? std::fmod(time_, length) : std::min(time_, length);
    for (const auto& track : clip_->tracks()) {
        pose[AnimationPoseKey{track.path(), track.property()}] =
            track.Sample(static_cast<float>(local));
    }
}

}  // namespace engine
