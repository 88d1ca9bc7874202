// The scene's lights: read from content, refused with the field named when they cannot light.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/Engine.h"
#include "engine/render/InstallRendering.h"
#include "engine/render/Light.h"
#include "engine/render/RenderService.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

// Boots a runtime on a one-object scene and checks what a light written as JSON turns into. Boot
// wraps the light's text in scenes/Stage.json under a temporary directory, starts a runtime on
// that directory, installs rendering and boots the scene. The tests then look at the render
// service's lights or at the error log. One fixture serves both the plain test and the faulty
// lights, whose parameter pairs the JSON with text that its error must contain.
class LightContent : public ::testing::TestWithParam<std::pair<std::string, std::string>> {
  protected:
    LightContent() {
        root_ = std::filesystem::temp_directory_path() /
                ("sugarduel-lights-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root_ / "scenes");
    }
    ~LightContent() override { std::filesystem::remove_all(root_); }

    engine::Runtime& Boot(const std::string& light) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the runtime reads it.
        std::ofstream(root_ / "scenes/Stage.json")
            << R"({"objects": [{"name": "Lamp", "rotation": [90, 0, 0], "components": [)" << light
            << "]}]}";
        runtime_ = std::make_unique<engine::Runtime>(testsupport::QuietOptions(root_, 1));
        // The scene holds a Light, so rendering is installed before the scene boots.
        engine::InstallRendering(*runtime_);
        runtime_->Boot("Stage");
        return *runtime_;
    }

    std::filesystem::path root_;
    std::unique_ptr<engine::Runtime> runtime_;
};

TEST_F(LightContent, ASpotReadsItsFieldsAndJoinsTheScene) {
    auto& runtime = Boot(R"({"class": "Light", "type": "spot", "color": [1, 0.5, 0.25],
        "intensity": 2, "range": 4, "spotAngle": 120, "innerSpotAngle": 40,
        "ambientSky": [0.1, 0.2, 0.3], "ambientGround": [0.05, 0.05, 0.05]})");
    const auto& lights = runtime.FindService<engine::RenderService>()->lights();
    // Stops the test here on an empty list, since front() below needs an element.
    ASSERT_EQ(lights.size(), 1u);
    const engine::Light& light = *lights.front();
    EXPECT_EQ(light.type, engine::Light::Type::Spot);
    EXPECT_FLOAT_EQ(light.intensity, 2.0f);
    EXPECT_FLOAT_EQ(light.range, 4.0f);
    EXPECT_FLOAT_EQ(light.spotAngle, 120.0f);
    EXPECT_FLOAT_EQ(light.ambientSky.z, 0.3f);
    // The direction comes from the Lamp's 90 degrees about x, not from a field of the light; the
    // tolerance takes up rounding in the rotation.
    EXPECT_NEAR(light.transform().forward().y, -1.0f, 1e-5f);  // turned to shine down
}

TEST_P(LightContent, AFaultyLightIsRefusedNamingItsField) {
    auto& runtime = Boot(GetParam().first);
    // Exactly one error may match, so a fault reported twice fails as well.
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, GetParam().second), 1u);
}

// In the fourth case the inner cone of 90 is wider than the outer one of 60, and the error must
// point to the inner.
INSTANTIATE_TEST_SUITE_P(
    Faults, LightContent,
    ::testing::Values(
        std::pair<std::string, std::string>{R"({"class": "Light", "type": "point"})", "/type"},
        std::pair<std::string, std::string>{R"({"class": "Light", "range": 0})", "/range"},
        std::pair<std::string, std::string>{R"({"class": "Light", "spotAngle": 180})",
                                            "/spotAngle"},
        std::pair<std::string, std::string>{
            R"({"class": "Light", "spotAngle": 60, "innerSpotAngle": 90})", "/innerSpotAngle"},
        std::pair<std::string, std::string>{R"({"class": "Light", "intensity": -1})",
                                            "/intensity"}));

}  // namespace
