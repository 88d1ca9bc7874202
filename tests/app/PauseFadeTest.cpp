// The pause as the player hears it: the match's sounds mixed as the window mixes them, the gear
// tapped through the pointer, and the panel's "back to the game" tapped again. The sound closes
// over a few milliseconds instead of stopping on whatever sample it had reached (a click), and
// opens again as gently. The effects are turned down, so the panel's own button taps (sounds
// that begin there, with an attack of their own) leave only the held sounds to hear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "game/GameTypes.h"
#include "tests/PointerTaps.h"
#include "tests/QuietRuntimeOptions.h"
#ifdef SUGARDUEL_WITH_FRONTEND
#include "engine/frontend/AudioMixer.h"
#endif

#ifdef SUGARDUEL_WITH_FRONTEND
namespace {

using engine::frontend::AudioMixer;

// One game frame of output at the window's step (1/60 s), left channel.
constexpr int kFramesPerStep = AudioMixer::kRate / 60;

class HeardMatch {
  public:
    HeardMatch() : runtime(testsupport::QuietOptions(SUGARDUEL_CONTENT_DIR, 3)) {
        game::RegisterGameTypes(runtime);
        runtime.settings().SetInt("effectsVolume", 0);
        EXPECT_TRUE(runtime.Boot(game::kFirstScene));
        runtime.Step();
        runtime.RequestSceneLoad("MainScene");
        runtime.RunFrames(2);
    }

    // A frame of the game, then its sound as the device would take it.
    void Step() {
        runtime.Step();
        mixer.Submit(mixer.VoicesOf(runtime));
        std::vector<float> out(static_cast<std::size_t>(kFramesPerStep) * 2);
        mixer.Mix(out.data(), kFramesPerStep);
        for (int i = 0; i < kFramesPerStep; ++i)
            heard.push_back(out[static_cast<std::size_t>(i) * 2]);
    }
    void Tap(const char* path) {
        ASSERT_TRUE(testsupport::TapControl(runtime, "HUD", path)) << path;
    }

    engine::Runtime runtime;
    AudioMixer mixer;
    std::vector<float> heard;
};

float LargestStep(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    float largest = 0.0f;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < std::min(to, samples.size()); ++i)
        largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    return largest;
}

float Peak(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    float peak = 0.0f;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

TEST(PauseFade, ThePausesSoundClosesAndOpensWithoutAStep) {
    HeardMatch match;
    ASSERT_EQ(match.runtime.activeSceneName(), "MainScene");
    for (int i = 0; i < 120; ++i)
        match.Step();  // the room tone and the drones are under way
    const std::size_t before = match.heard.size();
    ASSERT_GT(Peak(match.heard, before - 4800, before), 0.001f) << "something sounds";

    match.Tap("SettingBtn");
    for (int i = 0; i < 30; ++i)
        match.Step();
    // Where the sound stopped: the last sample above the floor.
    std::size_t last = before;
    for (std::size_t i = before; i < match.heard.size(); ++i) {
        if (std::abs(match.heard[i]) > 1e-6f)
            last = i;
    }
    const std::size_t paused = match.heard.size();
    EXPECT_LT(last, paused - 4800) << "silent through the pause";
    // Before the stop, the sound moved by at most so much from one sample to the next; closing,
    // it moves no more than that (a cut to zero would be a step of the whole wave's value).
    const float ownStep = LargestStep(match.heard, before - 4800, last - 480);
    EXPECT_LE(LargestStep(match.heard, last - 480, last + 2), ownStep * 1.5f + 1e-5f);
    EXPECT_LT(std::abs(match.heard[last]), Peak(match.heard, before - 4800, before) * 0.05f)
        << "the last sample heard is near zero: the sound closed, it did not stop";

    match.Tap("SettingPanel/BackGameBtn");
    for (int i = 0; i < 30; ++i)
        match.Step();
    std::size_t first = paused;
    while (first < match.heard.size() && std::abs(match.heard[first]) <= 1e-6f)
        ++first;
    ASSERT_LT(first, match.heard.size()) << "the sound comes back";
    const float after = Peak(match.heard, first + 960, first + 5760);
    EXPECT_LT(std::abs(match.heard[first]), after * 0.05f) << "it opens, it does not jump";
    EXPECT_LE(LargestStep(match.heard, first - 1, first + 480),
              LargestStep(match.heard, first + 960, first + 5760) * 1.5f + 1e-5f);
}

}  // namespace
#endif
