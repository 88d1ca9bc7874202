// How texts break into lines and which part of a Filled image shows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/frontend/FontAtlas.h"
#include "engine/frontend/UiLayout.h"

namespace {

using engine::Image;
using engine::frontend::FillTriangles;
using engine::frontend::WrapLines;

// Every character one unit wide: widths count characters.
std::vector<std::string> Lines(std::string_view text, float width) {
    // WrapLines hands back byte offsets into the text, so each span is cut out with its begin and
    // the difference to its end. The advance is asked per code point, which is why "一二三四五" in a
    // width of 2 breaks after two characters although each takes three bytes.
    std::vector<std::string> lines;
    for (const auto& span : WrapLines(text, width, [](std::uint32_t) { return 1.0f; }))
        lines.emplace_back(text.substr(span.begin, span.end - span.begin));
    return lines;
}

TEST(WrapLines, BreaksAtSpacesBetweenWideCharactersAndAtNewlines) {
    // A line may fill its width exactly: "ab cd" takes 5 of 5, and the space at the break belongs
    // to neither line. In "选择 candy盒" the word would end at 8 of 6, so the break falls at the
    // space and "candy盒" then fits exactly. An empty text still gives one empty line.
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {"ab cd ef", 5, {"ab cd", "ef"}},
        {"ab cd ef", 100, {"ab cd ef"}},
        {"abcdefgh", 3, {"abc", "def", "gh"}},  // a word longer than the line is cut
        {"一二三四五", 2, {"一二", "三四", "五"}},
        {"一二。三", 2, {"一", "二。", "三"}},  // closing punctuation keeps to its character
        {"选择 candy盒", 6, {"选择", "candy盒"}},
        {"上\n下", 10, {"上", "下"}},
        {"", 10, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.text << " in " << c.width;
}

TEST(WrapLines, MeasuresByTheGivenAdvances) {
    // Wide glyphs twice as wide as Latin ones.
    const auto advance = [](std::uint32_t c) { return c >= 0x2E80 ? 2.0f : 1.0f; };
    // The advances add up to 1 + 1 + 2 = 4, which just fits, and the next glyph would make 6.
    const std::string text = "ab一二";
    const auto spans = WrapLines(text, 4.0f, advance);
    ASSERT_EQ(spans.size(), 2u);
    // The second argument of substr is a length; the end offset serves as one here because the
    // first line begins at offset 0.
    EXPECT_EQ(text.substr(spans[0].begin, spans[0].end), "ab一");
}

struct Shape {
    float area = 0.0f;
    glm::vec2 centroid{0.0f};
    // The bounds start inside out, so the first point measured replaces both; without triangles
    // they stay that way.
    glm::vec2 low{1e9f}, high{-1e9f};
};

// Reads the points as a triangle list, three to a triangle with none shared. Overlapping triangles
// would be counted twice, so the summed area equals the covered share only if they do not overlap.
Shape Measure(const std::vector<glm::vec2>& triangles) {
    Shape shape;
    // Adding 2 to the index instead of subtracting from the unsigned size keeps an empty list from
    // wrapping around.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec2 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // Half the cross product of two edges; the absolute value makes the winding of the
        // triangle irrelevant.
        const float area = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        shape.area += area;
        shape.centroid += area * (a + b + c) / 3.0f;
        for (const glm::vec2 p : {a, b, c}) {
            shape.low = glm::min(shape.low, p);
            shape.high = glm::max(shape.high, p);
        }
    }
    // Without area there is nothing to divide by, and the centroid stays at zero.
    if (shape.area > 0.0f)
        shape.centroid /= shape.area;
    return shape;
}

TEST(FillTriangles, CoverTheFilledShareOfThePicture) {
    using Method = Image::FillMethod;
    // The picture is the unit square, so area and share are the same number. Radial360 at 0.125
    // turns 45 degrees from the middle of an edge to a corner: a triangle with legs of 0.5 and an
    // area of 0.125. Radial90 at 0.3 would turn 27 degrees and cover only about 0.255.
    struct Case {
        Method method;
        int origin;
        float amount;
    };
    // Pies are measured at angles where the square's share equals the angle's.
    const std::vector<Case> cases{
        {Method::Horizontal, 0, 0.3f},  {Method::Horizontal, 1, 0.7f},
        {Method::Vertical, 0, 0.5f},    {Method::Vertical, 1, 1.0f},
        {Method::Radial90, 0, 0.5f},    {Method::Radial90, 2, 1.0f},
        {Method::Radial180, 1, 0.5f},   {Method::Radial180, 3, 1.0f},
        {Method::Radial360, 0, 0.125f}, {Method::Radial360, 2, 0.5f},
        {Method::Radial360, 3, 0.875f}, {Method::Radial360, 1, 1.0f},
    };
    for (const Case& c : cases) {
        for (const bool clockwise : {true, false}) {
            const Shape shape = Measure(FillTriangles(c.method, c.origin, clockwise, c.amount));
            EXPECT_NEAR(shape.area, c.amount, 1e-4f)
                << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
            // The area alone would also accept a shape of the right size lying partly outside the
            // picture.
            EXPECT_GE(shape.low.x, -1e-5f);
            EXPECT_GE(shape.low.y, -1e-5f);
            EXPECT_LE(shape.high.x, 1.0f + 1e-5f);
            EXPECT_LE(shape.high.y, 1.0f + 1e-5f);
        }
    }
    EXPECT_TRUE(FillTriangles(Method::Radial360, 0, true, 0.0f).empty());
}

TEST(FillTriangles, StartFromTheOriginAndTurnTheAskedWay) {
    using Method = Image::FillMethod;
    // A strip from the right edge.
    EXPECT_NEAR(Measure(FillTriangles(Method::Horizontal, 1, true, 0.25f)).low.x, 0.75f, 1e-5f);
    // From the bottom: clockwise turns to the left half, counter-clockwise to the right.
    EXPECT_LT(Measure(FillTriangles(Method::Radial360, 0, true, 0.25f)).centroid.x, 0.5f);
    // A quarter turn covers one quarter of the square, with its centroid at x 0.25 clockwise and
    // 0.75 counter-clockwise.
    EXPECT_GT(Measure(FillTriangles(Method::Radial360, 0, false, 0.25f)).centroid.x, 0.5f);
    // From the top-right corner: clockwise starts down the right edge, counter-clockwise along
    // the top edge.
    const Shape clockwise = Measure(FillTriangles(Method::Radial90, 2, true, 0.5f));
    // Y grows upwards. The clockwise half is the triangle (1,1), (1,0), (0,0) with its centroid
    // near (0.67, 0.33); the other half mirrors it across the diagonal.
    EXPECT_GT(clockwise.centroid.x, 0.5f);
    EXPECT_LT(clockwise.centroid.y, 0.5f);
    const Shape counter = Measure(FillTriangles(Method::Radial90, 2, false, 0.5f));
    EXPECT_LT(counter.centroid.x, 0.5f);
    EXPECT_GT(counter.centroid.y, 0.5f);
}

TEST(FontAtlas, SizesComeFromTheLadderAtOrAboveTheAskedOne) {
    using engine::frontend::FontAtlas;
    EXPECT_EQ(FontAtlas::SizeFor(1.0f), 10);
    EXPECT_EQ(FontAtlas::SizeFor(16.0f), 16);
    EXPECT_EQ(FontAtlas::SizeFor(16.5f), 18);
    EXPECT_EQ(FontAtlas::SizeFor(29.3f), 30);
    // Above the last step the largest size is returned, so only here is the result smaller than
    // the size asked for.
    EXPECT_EQ(FontAtlas::SizeFor(1000.0f), 144);
}

TEST(DecodeUtf8, ReadsCodePointsAndReplacesBrokenBytes) {
    using engine::frontend::DecodeUtf8;
    EXPECT_EQ(DecodeUtf8("a糖"), (std::vector<std::uint32_t>{'a', 0x7CD6}));
    // These are the first two of the three bytes of 糖, and each gives its own replacement
    // character.
    EXPECT_EQ(DecodeUtf8("\xE7\xB3"), (std::vector<std::uint32_t>{0xFFFD, 0xFFFD}));  // cut short
    // 0xFF never occurs in UTF-8; one replacement stands for it and decoding resumes at the very
    // next byte.
    EXPECT_EQ(DecodeUtf8("\xFFz"), (std::vector<std::uint32_t>{0xFFFD, 'z'}));
}

}  // namespace
