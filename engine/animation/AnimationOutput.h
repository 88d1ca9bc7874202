#pragma once
// What an animation does to the scene: its pose written onto the objects under the animated
// object, and its events called as named hooks on the animated object's components.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/animation/ClipPlayhead.h"

namespace engine {

// What a warning calls the animating component; made only when a warning is written.
using AnimationOwner = std::function<std::string()>;

// The objects under an animated object that its tracks name, found by path once and kept
// while the world's make-up stays as it was. A path that names no object is warned about once.
class AnimationTargets {
  public:
    Transform* Find(Transform& root, const std::string& path, const AnimationOwner& owner);

  private:
    std::optional<std::uint64_t> revision_;
    std::unordered_map<std::string, Transform*> found_;  // nullptr: no such object
    std::set<std::string> warnedPaths_;
};

// Writes a pose under root.
void ApplyAnimationPose(const AnimationPose& pose, Transform& root, AnimationTargets& targets,
                        const AnimationOwner& owner);

// Calls each event's hook on every component of the object that answers it, in order. A fault
// in one hook is logged and the rest still run; an event nobody answers is warned about.
void FireAnimationEvents(GameObject& object, const std::vector<ClipEvent>& events,
                         const AnimationOwner& owner);

}  // namespace engine
