#pragma once
// The geometry of the UI widgets, apart from drawing them: how a text breaks into lines in its
// rectangle, and which part of a Filled image shows.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/Image.h"

namespace engine::frontend {

// One line of a text, as byte offsets into it.
struct TextSpan {
    std::size_t begin, end;
    bool operator==(const TextSpan&) const = default;
};
// The width a character takes, in pixels.
using Advance = std::function<float(std::uint32_t)>;

// A line of text advances this many times its font size.
inline constexpr float kTextLineSpacing = 1.12f;

// Lines no wider than maxWidth: a line may break at a space (which then goes), before or after
// a CJK character (but never before closing punctuation) and always at a newline. A word
// longer than the line is cut where it overflows.
std::vector<TextSpan> WrapLines(std::string_view text, float maxWidth, const Advance& advance);

// The shown part of a Filled image as triangles in its unit square (y up): a strip from the
// origin's edge for Horizontal and Vertical, a pie from the origin's corner (Radial90), edge
// (Radial180) or the centre towards the origin's edge (Radial360), turning clockwise or not.
// Origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 0 bottom-left,
// 1 top-left, 2 top-right, 3 bottom-right; Radial180 and Radial360 0 bottom, then for 180
// 1 left, 2 top, 3 right, and for 360 1 right, 2 top, 3 left.
std::vector<glm::vec2> FillTriangles(Image::FillMethod method, int origin, bool clockwise,
                                     float amount);

}  // namespace engine::frontend
