// The random player plays one run for one seed whatever compiled it: its draws come in one
// order, so a gcc build and a clang build send the same pointer events.
#include <gtest/gtest.h>

#include <vector>

#include "app/MonkeyPlayer.h"
#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

// Where the pointer was sent, every four seconds of play on an empty screen: with no scene
// every point it picks is a random one, so nothing but its own draws decides them.
std::vector<glm::vec2> PointerEveryFourSeconds(std::uint32_t seed, int samples) {
    engine::Runtime runtime(testsupport::QuietOptions(SUGARDUEL_CONTENT_DIR));
    runtime.screen().width = 1280;
    runtime.screen().height = 720;
    runtime.AddService(std::make_unique<app::MonkeyPlayer>(runtime, seed));
    const auto* input = runtime.FindService<engine::InputService>();
    const int framesPerSample = static_cast<int>(4.0 / runtime.options().frameDelta + 0.5);
    std::vector<glm::vec2> points;
    for (int sample = 0; sample < samples; ++sample) {
        for (int frame = 0; frame < framesPerSample; ++frame)
            runtime.Step();
        points.push_back(input->pointerPosition());
    }
    return points;
}

TEST(MonkeyPlayer, PointsWhereItPointedOnEveryBuild) {
    const glm::vec2 expected[] = {
        {732.394592f, 103.322128f}, {709.212891f, 174.627243f}, {1206.570679f, 169.226379f},
        {625.371887f, 27.808830f},  {388.710205f, 674.175476f}, {834.862427f, 224.194016f},
        {862.510010f, 623.844421f}, {964.970703f, 585.067993f}, {748.558655f, 641.829102f},
        {931.330200f, 187.942337f},
    };
    const std::vector<glm::vec2> points = PointerEveryFourSeconds(7, std::size(expected));
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(points[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(points[i].y, expected[i].y);
    }
}

}  // namespace
