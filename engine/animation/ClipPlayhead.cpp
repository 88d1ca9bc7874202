/*
 * Keeps clip time as one growing number and derives events and pose from it. Advance collects the
 * events between old and new time, counting loops as rounds. SampleInto folds the same time back
 * into the clip.
 */
#include "engine/animation/ClipPlayhead.h"

#include <algorithm>
#include <cmath>

namespace engine {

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
    // With length 2, a looping step from 1.5 to 4.5 covers rounds 0 to 2; an event at 0.5 falls at
    // 0.5, 2.5 and 4.5, and the last two pass.
    for (double round = firstRound; round <= lastRound; round += 1.0) {
        for (const auto& event : clip_->events()) {
            const double at = round * length + event.time;
            // The old time is excluded and the new one included, so an event on the border of two
            // steps passes once.
            if ((at > from || (withStart && at == from)) && at <= to)
                passed.push_back(event);
        }
    }
}

void ClipPlayhead::SampleInto(const std::vector<std::uint32_t>& slots, PoseBuffer& pose) const {
    if (!clip_)
        return;
    const double length = this->length();
    const double local = loop_ ? std::fmod(time_, length) : std::min(time_, length);
    const auto& tracks = clip_->tracks();
    for (std::size_t i = 0; i < tracks.size() && i < slots.size(); ++i)
        pose.Set(slots[i], tracks[i].Sample(static_cast<float>(local)));
}

}  // namespace engine
