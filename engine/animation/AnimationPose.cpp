#include "engine/animation/AnimationPose.h"

#include <algorithm>

namespace engine {

PoseLayout::PoseLayout(const std::vector<const AnimationClip*>& clips) {
    for (const AnimationClip* clip : clips) {
        if (!clip || std::find(clips_.begin(), clips_.end(), clip) != clips_.end())
            continue;
        clips_.push_back(clip);
        for (const ClipTrack& track : clip->tracks())
            keys_.push_back({track.path(), track.property()});
    }
    std::sort(keys_.begin(), keys_.end());
    keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
    paths_.reserve(keys_.size());
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (i > 0 && keys_[i].path != keys_[i - 1].path)
            ++pathCount_;
        paths_.push_back(static_cast<std::uint32_t>(pathCount_));
    }
    pathCount_ += keys_.empty() ? 0 : 1;
    for (const AnimationClip* clip : clips_) {
        auto& slots = slots_.emplace_back();
        slots.reserve(clip->tracks().size());
        for (const ClipTrack& track : clip->tracks()) {
            const AnimationPoseKey key{track.path(), track.property()};
            slots.push_back(static_cast<std::uint32_t>(
                std::lower_bound(keys_.begin(), keys_.end(), key) - keys_.begin()));
        }
    }
}

int PoseLayout::IndexOf(const AnimationClip* clip) const {
    const auto it = std::find(clips_.begin(), clips_.end(), clip);
    return it == clips_.end() ? -1 : static_cast<int>(it - clips_.begin());
}

const std::vector<std::uint32_t>& PoseLayout::SlotsOf(const AnimationClip* clip) const {
    static const std::vector<std::uint32_t> none;
    const int index = IndexOf(clip);
    return index < 0 ? none : slots_[static_cast<std::size_t>(index)];
}

void PoseBuffer::BlendIn(const PoseBuffer& to, float weight, const PoseLayout& layout) {
    for (std::size_t slot = 0; slot < held_.size(); ++slot) {
        if (!to.held_[slot])
            continue;
        if (!held_[slot]) {
            Set(slot, to.values_[slot]);
            continue;
        }
        ClipTrackValue& value = values_[slot];
        const ClipTrackValue& target = to.values_[slot];
        // Only the member of the slot's property means anything.
        switch (layout.key(slot).property) {
            case TrackProperty::LocalRotation:
                value.rotation =
                    glm::normalize(glm::slerp(value.rotation, target.rotation, weight));
                break;
            case TrackProperty::Active:
                if (weight >= 0.5f)
                    value.flag = target.flag;
                break;
            case TrackProperty::LocalPosition:
            case TrackProperty::LocalScale:
                value.vector = glm::mix(value.vector, target.vector, weight);
                break;
        }
    }
}

void PoseBuffer::Overlay(const PoseBuffer& over) {
    for (std::size_t slot = 0; slot < held_.size(); ++slot) {
        if (over.held_[slot])
            Set(slot, over.values_[slot]);
    }
}

}  // namespace engine
