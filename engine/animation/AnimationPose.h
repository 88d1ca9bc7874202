#pragma once
// The values an animated object's clips give the objects under it, kept in flat arrays. Every
// (node path, property) that one of its clips moves gets a slot once, when the clips are known,
// and each clip's tracks are bound to their slots; a frame then samples, blends and writes by
// slot, without maps or strings. Slots are in (path, property) order, the order the pose is
// written in.
#include <cstddef>
#include <cstdint>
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

class PoseLayout {
  public:
    PoseLayout() = default;
    // The slots of every track of these clips (none is left out; a clip given twice counts once).
    explicit PoseLayout(const std::vector<const AnimationClip*>& clips);

    std::size_t size() const { return keys_.size(); }
    const AnimationPoseKey& key(std::size_t slot) const { return keys_[slot]; }
    // The slot of each of the clip's tracks; empty for a clip the layout was not made with.
    const std::vector<std::uint32_t>& SlotsOf(const AnimationClip* clip) const;
    // Which of the layout's clips it is, or -1.
    int IndexOf(const AnimationClip* clip) const;
    // The path of a slot, as a number shared by the slots of one path.
    std::uint32_t pathOf(std::size_t slot) const { return paths_[slot]; }
    std::size_t pathCount() const { return pathCount_; }

  private:
    std::vector<AnimationPoseKey> keys_;
    std::vector<std::uint32_t> paths_;
    std::size_t pathCount_ = 0;
    std::vector<const AnimationClip*> clips_;
    std::vector<std::vector<std::uint32_t>> slots_;  // by clip
};

// One pose: a value for some of a layout's slots.
class PoseBuffer {
  public:
    // Empty, with room for a layout of this size.
    void Reset(std::size_t size) {
        values_.resize(size);
        held_.assign(size, 0);
    }
    bool holds(std::size_t slot) const { return held_[slot] != 0; }
    const ClipTrackValue& value(std::size_t slot) const { return values_[slot]; }
    void Set(std::size_t slot, const ClipTrackValue& value) {
        values_[slot] = value;
        held_[slot] = 1;
    }
    std::size_t size() const { return held_.size(); }

    // Mixes `to` in: values both hold are interpolated by weight (0 = this, 1 = to; "active"
    // switches at half way); a value only `to` holds is taken as it is.
    void BlendIn(const PoseBuffer& to, float weight, const PoseLayout& layout);
    // Takes every value `over` holds, over what this one holds.
    void Overlay(const PoseBuffer& over);

  private:
    std::vector<ClipTrackValue> values_;
    std::vector<std::uint8_t> held_;
};

}  // namespace engine
