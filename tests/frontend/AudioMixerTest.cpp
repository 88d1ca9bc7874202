// The mixer, without a device: what it plays of the voices it is handed each frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/frontend/AudioMixer.h"

namespace {

using engine::frontend::AudioMixer;
using engine::frontend::PcmClip;

// One sample step: the output's soft limit is close to straight for small values.
constexpr float kUnit = 1.0f / 32768.0f;

// A stereo clip at the mixer's rate whose every frame holds its own index, on both channels.
std::shared_ptr<const PcmClip> Ramp(int frames) {
    auto clip = std::make_shared<PcmClip>();
    clip->channels = 2;
    clip->rate = AudioMixer::kRate;
    for (int i = 0; i < frames; ++i)
        clip->samples.insert(clip->samples.end(),
                             {static_cast<std::int16_t>(i), static_cast<std::int16_t>(i)});
    return clip;
}

AudioMixer::Voice VoiceOf(std::shared_ptr<const PcmClip> clip, float time, bool loop,
                          float pitch = 1.0f) {
    AudioMixer::Voice voice;
    voice.key = 7;
    voice.pcm = std::move(clip);
    voice.time = time;
    voice.loop = loop;
    voice.pitch = pitch;
    return voice;
}

// The left channel of the next frames, unlimited again.
std::vector<float> Play(AudioMixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    mixer.Mix(out.data(), frames);
    std::vector<float> left;
    for (int i = 0; i < frames; ++i)
        left.push_back(std::atanh(out[static_cast<std::size_t>(i) * 2]) / kUnit);
    return left;
}

TEST(AudioMixer, PlaysOnFromWhereItIsAndLoopsRound) {
    AudioMixer mixer;
    mixer.Submit({VoiceOf(Ramp(100), 0.0f, true)});
    Play(mixer, 64);  // the voice opens
    mixer.Submit({VoiceOf(Ramp(100), 64.0f / AudioMixer::kRate, true)});
    const auto next = Play(mixer, 64);
    EXPECT_NEAR(next[0], 64.0f, 0.01f);
    EXPECT_NEAR(next[35], 99.0f, 0.01f);
    EXPECT_NEAR(next[36], 0.0f, 0.01f);  // round to the start
    EXPECT_NEAR(next[63], 27.0f, 0.01f);
}

// A tap's attack is in its first milliseconds: a new voice opens in 1 ms, not over a buffer.
TEST(AudioMixer, ANewVoiceOpensQuicklyAndWithoutAJump) {
    auto clip = std::make_shared<PcmClip>();
    clip->rate = AudioMixer::kRate;
    clip->samples.assign(4096, 1000);
    AudioMixer mixer;
    mixer.Submit({VoiceOf(clip, 0.0f, false)});
    const auto start = Play(mixer, 1024);
    EXPECT_LT(start[0], 1000.0f / 40.0f) << "no jump: a step of a 48-frame opening";
    EXPECT_LT(start[0], start[30]);
    EXPECT_NEAR(start[60], 1000.0f, 0.5f) << "open after 1 ms";
    EXPECT_NEAR(start[1000], 1000.0f, 0.5f);
}

// Two game frames can pass between one buffer and the next: a sound the mixer first hears 15 ms
// after its start still plays its first frames, where a tap is loudest.
TEST(AudioMixer, ASoundFirstHeardJustAfterItsStartPlaysFromItsFirstFrame) {
    AudioMixer mixer;
    mixer.Submit({VoiceOf(Ramp(2000), 0.015f, false)});
    const auto start = Play(mixer, 100);
    EXPECT_NEAR(start[80], 80.0f, 0.01f);
    // Heard first well into it (a sound kept across a load, say): it plays on from there, once
    // its 5 ms opening (below) has run.
    AudioMixer later;
    later.Submit({VoiceOf(Ramp(30000), 0.5f, false)});
    EXPECT_NEAR(Play(later, 300)[280], 24280.0f, 0.5f);
}

TEST(AudioMixer, AClipThatEndedStaysSilentUntilStartedAgain) {
    AudioMixer mixer;
    const auto clip = Ramp(100);
    mixer.Submit({VoiceOf(clip, 0.0f, false)});
    Play(mixer, 64);
    const auto tail = Play(mixer, 64);
    EXPECT_NEAR(tail[35], 99.0f, 0.01f);
    EXPECT_NEAR(tail[36], 0.0f, 0.01f);
    // The engine still counts it as playing near its end: nothing plays twice.
    mixer.Submit({VoiceOf(clip, 99.0f / AudioMixer::kRate, false)});
    for (const float sample : Play(mixer, 64))
        EXPECT_NEAR(sample, 0.0f, 0.01f);
    // Started over: it plays from the top.
    mixer.Submit({VoiceOf(clip, 0.0f, false)});
    EXPECT_NEAR(Play(mixer, 64)[10], 10.0f, 0.01f);
}

TEST(AudioMixer, FollowsTheEnginesPositionOnlyWhenItDrifts) {
    AudioMixer mixer;
    const auto clip = Ramp(30000);
    mixer.Submit({VoiceOf(clip, 0.0f, true)});
    Play(mixer, 64);
    // A little behind the mixer (a frame's lag): it plays on smoothly.
    mixer.Submit({VoiceOf(clip, 40.0f / AudioMixer::kRate, true)});
    EXPECT_NEAR(Play(mixer, 1)[0], 64.0f, 0.01f);
    // A seek: it jumps there.
    mixer.Submit({VoiceOf(clip, 0.5f, true)});
    EXPECT_NEAR(Play(mixer, 1)[0], 24000.0f, 1.0f);
}

TEST(AudioMixer, PitchSetsTheSpeedAndGainsTheLevels) {
    AudioMixer mixer;
    auto voice = VoiceOf(Ramp(1000), 0.0f, true, 2.0f);
    voice.left = 1.0f;
    voice.right = 0.0f;
    mixer.Submit({voice});
    Play(mixer, 64);
    mixer.Submit({voice});
    std::vector<float> out(4);
    mixer.Mix(out.data(), 2);
    EXPECT_NEAR(std::atanh(out[0]) / kUnit, 128.0f, 0.01f);
    EXPECT_NEAR(std::atanh(out[2]) / kUnit, 130.0f, 0.01f);
    EXPECT_NEAR(out[1], 0.0f, 1e-6f);  // right channel off
    // Gone from the list: silent once its closing fade has run.
    mixer.Submit({});
    const auto gone = Play(mixer, 400);
    for (std::size_t i = 250; i < gone.size(); ++i)
        EXPECT_NEAR(gone[i], 0.0f, 1e-3f) << i;
}

// A sound the engine lets go of mid-clip (the pause holds it, or it is stopped) closes over
// 5 ms instead of dropping to zero from wherever its wave stood, and one heard again mid-clip
// (the pause's end) opens over 5 ms. Only a new sound opens in 1 ms (above).
TEST(AudioMixer, AVoiceLetGoOfClosesAndOneTakenUpAgainOpensWithoutAStep) {
    auto clip = std::make_shared<PcmClip>();
    clip->rate = AudioMixer::kRate;
    clip->samples.assign(48000, 8000);  // a loud, level clip: any step would show
    struct Case {
        const char* what;
        int gapFrames;      // frames between letting go and taking up again
        float resumeLevel;  // the fade's level when heard again
    };
    const Case cases[] = {
        {"paused, resumed much later", 4800, 0.0f},
        {"paused, resumed within the fade", 96, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioMixer mixer;
        mixer.Submit({VoiceOf(clip, 0.0f, true)});
        Play(mixer, 256);
        const auto playing = Play(mixer, 64);
        EXPECT_NEAR(playing.back(), 8000.0f, 1.0f);
        mixer.Submit({});  // the pause
        const auto closing = Play(mixer, c.gapFrames);
        float largestStep = std::abs(closing.front() - playing.back());
        for (std::size_t i = 1; i < closing.size(); ++i)
            largestStep = std::max(largestStep, std::abs(closing[i] - closing[i - 1]));
        EXPECT_LT(largestStep, 8000.0f / 200.0f) << "a step of a 240-frame fade at most";
        if (c.gapFrames > 240) {
            EXPECT_NEAR(closing[235], 8000.0f * 5.0f / 240.0f, 40.0f) << "still closing at 4.9 ms";
            EXPECT_NEAR(closing[245], 0.0f, 1e-3f) << "closed after 5 ms";
        } else {
            EXPECT_NEAR(closing.back() / 8000.0f, c.resumeLevel, 0.02f);
        }
        mixer.Submit({VoiceOf(clip, 0.5f, true)});  // heard again, mid-clip
        const auto opening = Play(mixer, 400);
        EXPECT_LT(std::abs(opening.front() - closing.back()), 8000.0f / 200.0f)
            << "it opens from where it stood";
        for (std::size_t i = 1; i < opening.size(); ++i)
            EXPECT_LT(std::abs(opening[i] - opening[i - 1]), 8000.0f / 200.0f) << i;
        EXPECT_NEAR(opening.back(), 8000.0f, 1.0f) << "open again after 5 ms";
    }
}

TEST(AudioMixer, AClipAtItsOwnRateKeepsItsSpeedAndAMonoOneSoundsOnBothSides) {
    auto clip = std::make_shared<PcmClip>();
    clip->channels = 1;
    clip->rate = AudioMixer::kRate / 2;
    for (int i = 0; i < 1000; ++i)
        clip->samples.push_back(static_cast<std::int16_t>(i * 2));
    AudioMixer mixer;
    mixer.Submit({VoiceOf(clip, 0.0f, true)});
    Play(mixer, 64);
    mixer.Submit({VoiceOf(clip, 64.0f / AudioMixer::kRate, true)});
    std::vector<float> out(4);
    mixer.Mix(out.data(), 2);
    // Two output frames per clip frame: halfway between samples 32 and 33.
    EXPECT_NEAR(std::atanh(out[0]) / kUnit, 64.0f, 0.05f);
    EXPECT_NEAR(std::atanh(out[2]) / kUnit, 65.0f, 0.05f);
    EXPECT_FLOAT_EQ(out[0], out[1]);
}

}  // namespace
