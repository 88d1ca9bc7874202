#pragma once
// An axis-aligned rectangle on the screen or a canvas: y grows upwards from the bottom-left.
#include <glm/vec2.hpp>

namespace engine {

struct UiRectangle {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    // Left and bottom edges inside, right and top edges outside, so neighbours never share a point.
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
    UiRectangle Scaled(float factor) const { return {min * factor, size * factor}; }
    bool operator==(const UiRectangle&) const = default;
};

}  // namespace engine
