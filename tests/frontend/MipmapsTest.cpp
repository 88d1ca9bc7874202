// A picture's smaller levels: halved down to one texel, each texel the mean of the four above.
#include <gtest/gtest.h>

#include <vector>

#include "engine/frontend/Mipmaps.h"

namespace {

using engine::frontend::SmallerLevels;

// Red grows by 40 per column and green by 40 per row; blue and alpha are flat. The cast wraps
// above 255, so row 7 holds 24 instead of 280, which is harmless where only sizes are checked.
std::vector<std::uint8_t> Picture(int width, int height) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 40),
                                     static_cast<std::uint8_t>(y * 40), 200, 255});
        }
    }
    return rgba;
}

// Sides halve rounding down but stop at 1, so 5x3 gives 2x1 and then 1x1. The picture itself is
// not among the levels, so 1x1 gives none.
TEST(Mipmaps, LevelsHalveDownToOneTexel) {
    const struct {
        int width, height;
        std::vector<std::pair<int, int>> sizes;
    } cases[] = {
        {4, 4, {{2, 2}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {1, 8, {{1, 4}, {1, 2}, {1, 1}}},
        {1, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto picture = Picture(c.width, c.height);
        const auto levels = SmallerLevels(picture.data(), c.width, c.height);
        // Stops here on a wrong count, because the loop indexes the expected sizes by level.
        ASSERT_EQ(levels.size(), c.sizes.size());
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].width, c.sizes[i].first);
            EXPECT_EQ(levels[i].height, c.sizes[i].second);
            EXPECT_EQ(levels[i].rgba.size(),
                      static_cast<std::size_t>(levels[i].width) * levels[i].height * 4);
        }
    }
}

TEST(Mipmaps, ATexelIsTheMeanOfTheFourAboveIt) {
    const auto picture = Picture(4, 2);  // red 0, 40, 80, 120 across; green 0, 40 down
    const auto levels = SmallerLevels(picture.data(), 4, 2);
    ASSERT_EQ(levels.size(), 2u);
    // Four bytes per texel: index 4 is the red of the second texel.
    const auto& half = levels[0].rgba;
    EXPECT_EQ(half[0], 20);   // (0 + 40 + 0 + 40) / 4
    EXPECT_EQ(half[1], 20);   // (0 + 0 + 40 + 40) / 4
    EXPECT_EQ(half[2], 200);  // a flat channel stays
    EXPECT_EQ(half[4], 100);  // (80 + 120 + 80 + 120) / 4
    // The level above is a single row with reds 20 and 100, whose mean is 60.
    EXPECT_EQ(levels[1].rgba[0], 60);
}

}  // namespace
