/*
 * Works out text lines and partial picture fills as plain geometry, without drawing anything.
 * Wrapping walks UTF-8 text once and returns byte ranges into it, measured with the caller's
 * advance function. Filling returns a triangle list in the unit square, y upwards, three points
 * per triangle. The two share no state.
 */
#include "engine/frontend/UiLayout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <numbers>

#include "engine/Utf8.h"
#include "engine/frontend/FontAtlas.h"

namespace engine::frontend {

namespace {

// A CJK character may start a line anywhere, but closing punctuation never does.
bool IsWide(std::uint32_t c) {
    return c >= 0x2E80;
}
bool IsClosing(std::uint32_t c) {
    static constexpr std::uint32_t kClosing[] = {
        0x3001, 0x3002, 0xFF0C, 0xFF01, 0xFF1F, 0xFF1A, 0xFF1B, 0xFF09, 0x300D, 0x300F, 0x3011,
        0x300B, 0x2026, 0x201D, 0x2019, '.',    ',',    '!',    '?',    ':',    ';',    ')'};
    return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}

}  // namespace

// Breaks greedily at the last allowed place. With advances of 1 and a maxWidth of 5, "abc defg"
// overflows at 'e', is cut at byte 4 and gives {0, 3} and {4, 8}. Empty text gives one empty span,
// and a final newline adds one.
std::vector<TextSpan> WrapLines(std::string_view text, float maxWidth, const Advance& advanceOf) {
    const auto measure = [&](std::size_t from, std::size_t to) {
        float width = 0.0f;
        for (const std::uint32_t c : DecodeUtf8(text.substr(from, to - from)))
            width += advanceOf(c);
        return width;
    };
    std::vector<TextSpan> lines;
    const auto push = [&](std::size_t from, std::size_t to) {
        while (to > from && text[to - 1] == ' ')
            --to;
        lines.push_back({from, to});
    };
    std::size_t lineStart = 0;
    std::size_t lastBreak = std::string_view::npos;  // a line may end here (byte offset)
    float width = 0.0f;
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char read = ReadUtf8Char(text, i);
        const std::size_t length = read.length;
        const std::uint32_t c = read.point;  // U+FFFD for a malformed byte
        if (c == '\n') {
            push(lineStart, i);
            i += length;
            lineStart = i;
            lastBreak = std::string_view::npos;
            width = 0.0f;
            previous = 0;
            continue;
        }
        // U+FFFD counts as wide, so a line may also break beside a malformed byte.
        if (i > lineStart && (IsWide(c) || IsWide(previous)) && !IsClosing(c))
            lastBreak = i;
        const float advance = advanceOf(c);
        // A space never forces a break: it may hang past the edge, and `push` trims it. Requiring
        // `i > lineStart` leaves at least one character on each line, even when maxWidth is
        // narrower than that.
        if (width + advance > maxWidth && i > lineStart && c != ' ') {
            const std::size_t cut =
                lastBreak != std::string_view::npos && lastBreak > lineStart ? lastBreak : i;
            push(lineStart, cut);
            lineStart = cut;
            while (lineStart < i && text[lineStart] == ' ')
                ++lineStart;
            lastBreak = std::string_view::npos;
            // Characters between the cut and `i` have moved to the new line, so their width must
            // be counted again.
            width = measure(lineStart, i);
        }
        width += advance;
        if (c == ' ')
            lastBreak = i + length;
        previous = c;
        i += length;
    }
    push(lineStart, text.size());
    return lines;
}

namespace {

glm::vec2 Direction(float angle) {
    return {std::cos(angle), std::sin(angle)};
}

// Where a ray from a point inside the unit square leaves it.
glm::vec2 ExitPoint(glm::vec2 from, float angle) {
    const glm::vec2 d = Direction(angle);
    float t = FLT_MAX;
    // The nearest side hit wins. The thresholds skip sides the ray runs along: the cosine of 90
    // degrees comes out as a tiny negative float, which from x = 0 would otherwise give t = 0 and
    // collapse the triangle.
    if (d.x > 1e-6f)
        t = std::min(t, (1.0f - from.x) / d.x);
    if (d.x < -1e-6f)
        t = std::min(t, -from.x / d.x);
    if (d.y > 1e-6f)
        t = std::min(t, (1.0f - from.y) / d.y);
    if (d.y < -1e-6f)
        t = std::min(t, -from.y / d.y);
    return from + d * t;
}

}  // namespace

// Nothing here caps `amount`, so callers keep it at 1 or below to stay inside the square. For
// straight fills, origin 1 starts at the right or top, any other at the left or bottom.
std::vector<glm::vec2> FillTriangles(Image::FillMethod method, int origin, bool clockwise,
                                     float amount) {
    std::vector<glm::vec2> out;
    if (amount <= 0.0f)
        return out;
    const auto quad = [&](glm::vec2 a, glm::vec2 b) {
        out.insert(out.end(), {a, {b.x, a.y}, b, a, b, {a.x, b.y}});
    };
    using Method = Image::FillMethod;
    switch (method) {
        case Method::Horizontal:
            origin == 1 ? quad({1.0f - amount, 0.0f}, {1.0f, 1.0f})
                        : quad({0.0f, 0.0f}, {amount, 1.0f});
            return out;
        case Method::Vertical:
            origin == 1 ? quad({0.0f, 1.0f - amount}, {1.0f, 1.0f})
                        : quad({0.0f, 0.0f}, {1.0f, amount});
            return out;
        default:
            break;
    }
    constexpr float pi = std::numbers::pi_v<float>;
    glm::vec2 center;
    float inward = 0.0f;  // the angle pointing into the picture from the centre
    float total = 2.0f * pi;
    if (method == Method::Radial90) {
        static constexpr glm::vec2 kCorners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // The mask keeps any origin within the four entries.
        center = kCorners[origin & 3];
        inward = std::atan2(0.5f - center.y, 0.5f - center.x);
        total = 0.5f * pi;
    } else if (method == Method::Radial180) {
        static constexpr glm::vec2 kEdges[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        center = kEdges[origin & 3];
        inward = std::atan2(0.5f - center.y, 0.5f - center.x);
        total = pi;
    } else {
        center = {0.5f, 0.5f};
        // This order runs the other way round from the edge table above, so one origin number can
        // mean different sides.
        static constexpr float kToward[] = {-0.5f, 0.0f, 0.5f, 1.0f};  // bottom, right, top, left
        inward = kToward[origin & 3] * pi;
    }
    const float sign = clockwise ? -1.0f : 1.0f;
    // A pie less than whole starts at one side of the inward direction and turns to the other.
    const float start = total >= 2.0f * pi ? inward : inward - sign * total * 0.5f;
    const float sweep = total * amount;
    // Angles from `start` at which the fan is cut. Square corners inside the sweep are added, or a
    // triangle's straight edge would slice them off.
    std::vector<float> steps{0.0f, sweep};
    for (const glm::vec2 corner :
         {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)}) {
        if (glm::length(corner - center) < 1e-5f)
            continue;
        float s = sign * (std::atan2(corner.y - center.y, corner.x - center.x) - start);
        // fmod keeps the sign of its input, so the second pass brings negative angles into 0 to 2
        // pi.
        s = std::fmod(std::fmod(s, 2.0f * pi) + 2.0f * pi, 2.0f * pi);
        if (s > 0.0f && s < sweep)
            steps.push_back(s);
    }
    std::sort(steps.begin(), steps.end());
    // Radial90 from origin 0, clockwise at 0.75, starts at 90 degrees with steps 0, 45 and 67.5,
    // giving two triangles that meet at corner (1, 1). Clockwise fills also wind clockwise, unlike
    // the quads.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        out.push_back(center);
        out.push_back(ExitPoint(center, start + sign * steps[i]));
        out.push_back(ExitPoint(center, start + sign * steps[i + 1]));
    }
    return out;
}

}  // namespace engine::frontend
