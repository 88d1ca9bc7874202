#pragma once
// Where a person would click to reach an object: the screen points over its shapes that are in
// sight, found the way the pointer finds what it is over (what a press there would reach).
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class Camera;
class GameObject;
class InputService;
}  // namespace engine

namespace app {

// Screen points across the boxes of the object's colliders at which a press would reach the
// object now, those nearest the middle of what shows first; none when nothing of it shows.
std::vector<glm::vec2> VisiblePointsOf(const engine::GameObject& target,
                                       const engine::Camera& camera,
                                       const engine::InputService& input);

}  // namespace app
