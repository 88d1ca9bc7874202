// The overlay's frame times: the window of the last seconds, its mean, 95th percentile and
// slowest frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/frontend/FrameStats.h"

namespace {

using engine::frontend::FrameStats;
using engine::frontend::FrameTime;

// Frames are added 1/64 s apart, a step a double holds exactly, so a case can put a frame right on
// the edge of the 2 s window.
TEST(FrameStats, SumsUpTheFramesOfTheLastSeconds) {
    const struct Case {
        const char* name;
        std::vector<double> totals;  // one frame each 1/64 s, all in the step
        std::size_t frames;
        // p95 is one of the frame totals, taken by rank: of 20 frames, the 19th from the fastest.
        // One slow frame among twenty thus lifts the mean to (19 * 4 + 24) / 20 = 5 and the max to
        // 24, but leaves p95 at 4.
        double mean, p95, max;
    } cases[] = {
        {"none", {}, 0, 0, 0, 0},
        {"one", {4}, 1, 4, 4, 4},
        {"twenty even, one slow",
         {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 24},
         20,
         5,
         4,
         24},
        {"nineteen and a slow one: the 95th is the 19th",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 100},
         20,
         14.5,
         19,
         100},
        {"a hundred and fifty: the first, slow ones have left the 2 s window",
         [] {
             // The last of the 150 frames is at 149/64 s, so the window begins at 21/64 s: frames
             // 0 to 20, the slow ones, are out and 129 remain.
             std::vector<double> totals(21, 50.0);
             totals.insert(totals.end(), 129, 2.0);
             return totals;
         }(),
         129, 2, 2, 2},
        {"the last slow one still in the window",
         [] {
             // Frame 21 is slow too, and at exactly 2 s before the last it still counts: (50 + 128
             // * 2) / 129 = 2 + 48 / 129.
             std::vector<double> totals(22, 50.0);
             totals.insert(totals.end(), 128, 2.0);
             return totals;
         }(),
         129, 2.0 + 48.0 / 129, 2, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameStats stats(2.0);
        for (std::size_t i = 0; i < c.totals.size(); ++i)
            stats.Add(static_cast<double>(i) / 64.0, FrameTime{c.totals[i], 0, 0});
        const auto summary = stats.Summarize();
        EXPECT_EQ(summary.frames, c.frames);
        EXPECT_NEAR(summary.mean.total(), c.mean, 1e-9);
        EXPECT_DOUBLE_EQ(summary.p95, c.p95);
        EXPECT_DOUBLE_EQ(summary.max, c.max);
    }
}

TEST(FrameStats, KeepsTheStepDrawAndPresentApart) {
    FrameStats stats(2.0);
    stats.Add(0.0, FrameTime{1, 2, 3});
    stats.Add(0.5, FrameTime{3, 4, 5});
    const auto summary = stats.Summarize();
    EXPECT_DOUBLE_EQ(summary.mean.step, 2);
    EXPECT_DOUBLE_EQ(summary.mean.draw, 3);
    EXPECT_DOUBLE_EQ(summary.mean.present, 4);
    EXPECT_DOUBLE_EQ(summary.seconds, 0.5);
    // The slowest frame goes by its total: 3 + 4 + 5 = 12 against 1 + 2 + 3 = 6.
    EXPECT_DOUBLE_EQ(summary.max, 12);
}

}  // namespace
