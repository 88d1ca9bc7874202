// A faulty controller or clip file is refused with its file and the place of the fault.
#include "tests/animation/AnimationHarness.h"

namespace animationtest {
namespace {

using engine::LogLevel;

using AnimationAssets = AnimationFixture;

// Each case pairs a broken asset with the place and the wording its error must give. Loading has
// to return null rather than a partly read asset.
TEST_F(AnimationAssets, AFaultyFileLogsItsPointerAndLoadsAsNone) {
    // Indices in the pointers count from 0: "/tracks/0/keys/1/time" is the second key, the first
    // one that can be out of order. In the KeyType case the pointer runs on through "clip", since
    // that clip is written inside the controller.
    const struct {
        const char* path;
        const char* pointer;
        const char* fault;
    } cases[] = {
        {"Bad/MissingState", "/layers/0/transitions/0/to", "no state 'Gone'"},
        {"Bad/DefaultType", "/parameters/0/default", "expected true or false"},
        {"Bad/ConditionType", "/layers/0/transitions/0/conditions/0", "'Open' is a bool"},
        {"Bad/KeyType", "/layers/0/states/0/clip/tracks/0/keys/0/value", "an array of 3 numbers"},
        {"Bad/KeyOrder", "/tracks/0/keys/1/time", "time order"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runtime.resources().LoadAsset(c.path), nullptr) << c.path;
        // For the first case this ends in "Bad/MissingState.asset: /layers/0/transitions/0/to: ".
        const std::string file =
            std::string(SUGARDUEL_TEST_FIXTURES "/animation/content/Resources/") + c.path +
            ".asset: " + c.pointer + ": ";
        // Place and fault must stand in the same line, and exactly one such line may exist, so a
        // fault reported twice fails as well.
        EXPECT_EQ(LinesWith(LogLevel::Error, {file, c.fault}), 1u)
            << c.path << "\n"
            << runtime.log().Lines().back().text;
    }
}

// A state whose clip is missing holds still; the rest of the controller works.
TEST_F(AnimationAssets, AMissingClipCostsOnlyThatStatesClip) {
    const auto controller = runtime.resources().Load<engine::AnimatorController>("Bad/MissingClip");
    ASSERT_NE(controller, nullptr);
    // The state itself stays in the controller and only its clip is null, so code that reads a
    // state's clip must allow for null.
    EXPECT_EQ(controller->layers().at(0).states.at(0).clip, nullptr);
    const std::string file = SUGARDUEL_TEST_FIXTURES
        "/animation/content/Resources/Bad/MissingClip.asset: "
        "/layers/0/states/0/clip: ";
    EXPECT_EQ(LinesWith(LogLevel::Error, {file, "no asset 'Anim/Nowhere'"}), 1u);
}

TEST_F(AnimationAssets, AWellFormedControllerReadsItsParts) {
    const auto tray = runtime.resources().Load<engine::AnimatorController>("Anim/Tray");
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->parameters().size(), 2u);
    const auto& layer = tray->layers().at(0);
    // The default state is stored as an index into the states, so it is checked by the name it
    // leads to.
    EXPECT_EQ(layer.states.at(static_cast<std::size_t>(layer.defaultIndex)).name, "Closed");
    EXPECT_EQ(layer.transitions.at(2).fromIndex, -1);  // "Any State"
    EXPECT_EQ(runtime.resources().Load<engine::AnimationClip>("Anim/LidDown")->duration(), 1.0f);
}

}  // namespace
}  // namespace animationtest
