#pragma once
// What an animation does to the scene: its pose written onto the objects under the animated
// object, and its events called as named hooks on the animated object's components.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/animation/ClipPlayhead.h"

namespace engine {

// The node paths the clip's tracks name that are not under root, each once, in track order.
std::vector<std::string> MissingTrackNodes(const AnimationClip& clip, const Transform& root);

// An error line for each node a clip's tracks name that is not under root, naming the clip and
// the node; once per clip and node for a reported set.
void ReportMissingTrackNodes(const AnimationClip& clip, std::string_view clipName,
                             const Transform& root, std::set<std::string>& reported,
                             std::string_view owner);

// A clip's name for log lines: its asset path, or where it is written inline.
std::string ClipName(const AnimationClip& clip, std::string_view inlineAt);

// What a log line calls the animating component; made only when a line is written.
using AnimationOwner = std::function<std::string()>;

// The objects under an animated object that a layout's paths name, found by path once and kept
// while the world's hierarchy stays as it was. A path that names no object is left out (the
// report above tells of it).
class AnimationTargets {
  public:
    Transform* Find(Transform& root, const PoseLayout& layout, std::size_t slot);

  private:
    std::optional<std::uint64_t> revision_;
    std::vector<Transform*> found_;    // by path of the layout; nullptr: no such object
    std::vector<std::uint8_t> known_;  // by path: found_ holds it
};

// Writes a pose under root, slot by slot.
void ApplyAnimationPose(const PoseBuffer& pose, const PoseLayout& layout, Transform& root,
                        AnimationTargets& targets);

// Calls each event's hook on every component of the object that answers it, in order. A fault
// in one hook is logged and the rest still run; an event nobody answers is warned about.
void FireAnimationEvents(GameObject& object, const std::vector<ClipEvent>& events,
                         const AnimationOwner& owner);

}  // namespace engine
