// Window points to the engine's screen points: drawable pixels from the bottom-left.
#include <gtest/gtest.h>

#include "engine/frontend/InputPump.h"

namespace {

using engine::frontend::WindowToScreen;

TEST(WindowToScreen, FlipsYAndScalesToTheDrawable) {
    struct Case {
        glm::vec2 window;
        glm::ivec2 windowSize, drawable;
        glm::vec2 screen;
    };
    const std::vector<Case> cases{
        {{0, 0}, {1280, 720}, {1280, 720}, {0.5f, 719.5f}},        // top-left pixel
        {{1279, 719}, {1280, 720}, {1280, 720}, {1279.5f, 0.5f}},  // bottom-right pixel
        {{100, 50}, {640, 360}, {1280, 720}, {201.0f, 619.0f}},    // a high-density display
        {{10, 10}, {0, 0}, {1280, 720}, {10.5f, 709.5f}},          // a window not yet sized
    };
    for (const Case& c : cases) {
        const glm::vec2 screen = WindowToScreen(c.window, c.windowSize, c.drawable);
        EXPECT_FLOAT_EQ(screen.x, c.screen.x) << c.window.x << "," << c.window.y;
        EXPECT_FLOAT_EQ(screen.y, c.screen.y) << c.window.x << "," << c.window.y;
    }
}

}  // namespace
