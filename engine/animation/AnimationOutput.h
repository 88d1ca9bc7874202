#pragma once
// What an animation does to the scene: its pose written onto the objects under the animated
// object, and its events called as named hooks on the animated object's components.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/animation/ClipPlayhead.h"

namespace engine {

// Writes a pose under root. A path that names no object is warned about once per warned set.
void ApplyAnimationPose(const AnimationPose& pose, Transform& root,
                        std::set<std::string>& warnedPaths, std::string_view owner);

// Calls each event's hook on every component of the object that answers it, in order. A fault
// in one hook is logged and the rest still run; an event nobody answers is warned about.
void FireAnimationEvents(GameObject& object, const std::vector<ClipEvent>& events,
                         std::string_view owner);

}  // namespace engine
