// Audio sources keep their playback position as a player would, frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/audio/InstallAudio.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

using engine::AudioSource;
using engine::LogLevel;

// Plays sources frame by frame and checks their position, playing state, gains and warnings. The
// fixture installs audio on a runtime, and MakeSource puts a source with a clip of a given length
// into its world. A test then calls the source, steps the runtime and compares the time with a
// count of frames, each a sixtieth of a second. The last test boots an authored scene instead, to
// see what sources do when they wake.
constexpr float kFrame = 1.0f / 60.0f;

engine::RuntimeOptions Options() {
    return testsupport::QuietOptions(SUGARDUEL_TEST_FIXTURES "/audio/content", 1);
}

// A clip with only a length set, which is what the playback position runs against, so these tests
// need no sound file.
std::shared_ptr<engine::AudioClip> Clip(float length) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->length = length;
    return clip;
}

class AudioSourceModel : public ::testing::Test {
  protected:
    // Members are built before the constructor's body runs, so the runtime declared further down
    // is ready for the install here.
    AudioSourceModel() { engine::InstallAudio(runtime); }

    // A source on a new object; playOnAwake off unless asked, so the test decides when it plays.
    AudioSource& MakeSource(float clipLength, bool loop = false) {
        auto owned = std::make_unique<engine::GameObject>("Speaker");
        // Taken before the pointer moves into the batch. Only the pointer moves, not the object,
        // so the reference stays good for as long as the object lives.
        engine::GameObject& object = *owned;
        // The object sleeps while the source is added and set up. Were it active, the source could
        // wake before playOnAwake is turned off and the clip is set.
        object.SetActive(false);
        std::vector<std::unique_ptr<engine::GameObject>> batch;
        batch.push_back(std::move(owned));
        runtime.world().Commit(std::move(batch), 2);
        auto& source = object.AddComponent<AudioSource>();
        source.playOnAwake = false;
        source.clip = Clip(clipLength);
        source.loop = loop;
        object.SetActive(true);
        return source;
    }
    std::vector<std::string> PlayingNames() {
        std::vector<std::string> names;
        for (const auto& s : engine::Audio::PlayingSources())
            names.push_back(s->gameObject().name());
        return names;
    }

    engine::Runtime runtime{Options()};
};

TEST_F(AudioSourceModel, TimeAdvancesByRealFrameTimeTimesPitch) {
    engine::Time::SetTimeScale(0.0f);  // sound does not pause with the game
    for (const float pitch : {1.0f, 2.0f, 0.5f, 0.0f}) {
        AudioSource& source = MakeSource(10.0f);
        source.pitch = pitch;
        source.Play();
        runtime.RunFrames(30);
        // Thirty frames are half a second, so pitch 2 gives 1 s and pitch 0.5 gives 0.25 s. Pitch
        // 0 stays at 0 but still counts as playing.
        EXPECT_NEAR(source.time(), 30 * kFrame * pitch, 1e-4f) << pitch;
        EXPECT_TRUE(source.isPlaying());
    }
}

TEST_F(AudioSourceModel, PauseHoldsTheTimeAndStopRewinds) {
    AudioSource& source = MakeSource(10.0f);
    source.Play();
    runtime.RunFrames(6);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    runtime.RunFrames(6);
    // Six frames played and six paused leave 0.1 s: the paused frames add nothing, and UnPause
    // goes on from there.
    EXPECT_NEAR(source.time(), 6 * kFrame, 1e-5f);
    source.UnPause();
    runtime.RunFrames(6);
    EXPECT_NEAR(source.time(), 12 * kFrame, 1e-5f);
    EXPECT_TRUE(source.isPlaying());

    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    runtime.RunFrames(3);
    EXPECT_EQ(source.time(), 0.0f);

    // Play starts at a time set while stopped, and restarts a playing source.
    source.SetTime(4.0f);
    source.Play();
    runtime.Step();
    // The step after Play already counts, so the time is one frame past the 4 s that were set.
    EXPECT_NEAR(source.time(), 4.0f + kFrame, 1e-5f);
    source.Play();
    EXPECT_EQ(source.time(), 0.0f);
    // A time past the end is held at the clip's length, so 25 becomes 10.
    source.SetTime(25.0f);
    EXPECT_EQ(source.time(), 10.0f);
}

TEST_F(AudioSourceModel, AClipEndStopsOrWraps) {
    AudioSource& once = MakeSource(0.5f);
    AudioSource& looped = MakeSource(0.5f, true);
    once.Play();
    looped.Play();
    runtime.RunFrames(29);  // 0.483 s
    EXPECT_TRUE(once.isPlaying());
    runtime.RunFrames(11);  // 0.667 s
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(once.time(), 0.0f);
    EXPECT_TRUE(looped.isPlaying());
    // The loop carries the overshoot on: 40 frames are 0.667 s, which less the 0.5 s clip leaves
    // 0.167 s. Starting again at exactly zero would lose part of a frame at each wrap.
    EXPECT_NEAR(looped.time(), 40 * kFrame - 0.5f, 1e-4f);
}

TEST_F(AudioSourceModel, ANegativePitchPlaysBackFromTheEnd) {
    AudioSource& source = MakeSource(1.0f);
    source.pitch = -1.0f;
    // With a negative pitch, Play at time 0 begins at the clip's end. Thirty frames back from 1 s
    // give 0.5 s, and 31 more pass the start, which ends the sound as the end does when playing
    // forwards.
    source.Play();
    runtime.RunFrames(30);
    EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
    runtime.RunFrames(31);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceModel, PlayWithoutAClipWarnsAndDisablingStops) {
    AudioSource& source = MakeSource(1.0f);
    source.clip = nullptr;
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(runtime.log().CountContaining(LogLevel::Warning, "Play with no clip"), 1u);

    source.clip = Clip(1.0f);
    source.Play();
    runtime.Step();
    // Disabling acts like Stop and rewinds too. A Play on the disabled source then changes nothing
    // and only logs a warning.
    source.SetEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(runtime.log().CountContaining(LogLevel::Warning, "disabled audio source"), 1u);
}

TEST_F(AudioSourceModel, VolumeAndSpatialBlendStayWithinZeroAndOne) {
    AudioSource& source = MakeSource(1.0f);
    const struct {
        float set, expected;
    } cases[] = {{-0.2f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.7f, 1.0f}};
    for (const auto& c : cases) {
        source.SetVolume(c.set);
        source.SetSpatialBlend(c.set);
        EXPECT_EQ(source.volume(), c.expected) << c.set;
        EXPECT_EQ(source.spatialBlend(), c.expected) << c.set;
    }
}

TEST_F(AudioSourceModel, DistanceGainFollowsTheRolloffMode) {
    AudioSource& source = MakeSource(1.0f);
    // Logarithmic gain is the minimum over the distance, so 2 / 4 = 0.5, and it stays at 2 / 10 =
    // 0.2 beyond the maximum. Linear gain falls from 1 at 2 units to 0 at 10, so 6 units, halfway,
    // give 0.5. Nearer than the minimum both modes give 1.
    source.minDistance = 2.0f;
    source.maxDistance = 10.0f;
    const struct {
        engine::AudioRolloffMode mode;
        float distance, gain;
    } cases[] = {
        {engine::AudioRolloffMode::Logarithmic, 1.0f, 1.0f},
        {engine::AudioRolloffMode::Logarithmic, 4.0f, 0.5f},
        {engine::AudioRolloffMode::Logarithmic, 50.0f, 0.2f},  // no more fading past the maximum
        {engine::AudioRolloffMode::Linear, 1.0f, 1.0f},
        {engine::AudioRolloffMode::Linear, 6.0f, 0.5f},
        {engine::AudioRolloffMode::Linear, 12.0f, 0.0f},
    };
    for (const auto& c : cases) {
        source.rolloffMode = c.mode;
        EXPECT_NEAR(source.DistanceGain(c.distance), c.gain, 1e-6f) << c.distance;
    }
}

TEST_F(AudioSourceModel, OneShotsSoundOverTheClipUntilTheirEnd) {
    AudioSource& source = MakeSource(10.0f);
    // A one-shot leaves isPlaying false, since that tells of the source's own clip, yet the source
    // is listed among those that sound. Its 0.1 s are six frames; the seventh makes sure that
    // rounding doesn't keep it alive.
    source.PlayOneShot(Clip(0.1f), 0.5f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(PlayingNames(), (std::vector<std::string>{"Speaker"}));
    runtime.RunFrames(7);
    EXPECT_TRUE(source.oneShots().empty());
    EXPECT_TRUE(PlayingNames().empty());
}

TEST_F(AudioSourceModel, PlayingSourcesListsOnlyThoseThatSound) {
    AudioSource& playing = MakeSource(5.0f);
    AudioSource& paused = MakeSource(5.0f);
    AudioSource& hidden = MakeSource(5.0f);
    MakeSource(5.0f);  // never played
    // MakeSource names each object "Speaker", so this one needs its own name to be told apart in
    // the list.
    playing.gameObject().SetName("Playing");
    for (AudioSource* s : {&playing, &paused, &hidden})
        s->Play();
    paused.Pause();
    hidden.gameObject().SetActive(false);
    runtime.Step();
    EXPECT_EQ(PlayingNames(), (std::vector<std::string>{"Playing"}));
}

TEST_F(AudioSourceModel, EachGroupSoundsAtItsLevelAndMuteSilencesAll) {
    AudioSource& effect = MakeSource(5.0f);
    AudioSource& music = MakeSource(5.0f);
    music.group = engine::AudioGroup::Music;
    // The group of this source is left as it is, and the levels below show that it then follows
    // the effects level.
    effect.SetVolume(0.5f);
    engine::AudioService& audio = *runtime.FindService<engine::AudioService>();
    EXPECT_FLOAT_EQ(audio.GainOf(effect), 0.5f) << "full levels at first";
    EXPECT_FLOAT_EQ(audio.GainOf(music), 1.0f);

    engine::Audio::SetLevels({.effects = 0.4f, .music = 1.7f});
    // The source's volume times its group's level: 0.5 * 0.4 = 0.2.
    EXPECT_FLOAT_EQ(audio.GainOf(effect), 0.2f);
    EXPECT_FLOAT_EQ(audio.GainOf(music), 1.0f) << "a level is kept within 0..1";
    EXPECT_FLOAT_EQ(engine::Audio::Levels().music, 1.0f);

    engine::Audio::SetLevels({.effects = 0.4f, .music = 0.3f, .muted = true});
    EXPECT_EQ(audio.GainOf(effect), 0.0f);
    EXPECT_EQ(audio.GainOf(music), 0.0f);
    music.Play();
    runtime.Step();
    EXPECT_TRUE(music.isPlaying()) << "muted sources go on playing, unheard";
}

TEST_F(AudioSourceModel, AuthoredSourcesPlayOnAwake) {
    ASSERT_TRUE(runtime.Boot("Jukebox"));
    auto source = [&](const char* name) {
        return runtime.world().FindRoot(name)->GetComponent<AudioSource>();
    };
    const auto ambience = source("Ambience");
    EXPECT_TRUE(ambience->isPlaying());
    EXPECT_FALSE(source("Quiet")->isPlaying());
    EXPECT_FALSE(source("Empty")->isPlaying());
    // Waking a scene must not log the no-clip warning that a direct Play call gives.
    EXPECT_EQ(runtime.log().CountContaining(LogLevel::Warning, "no clip"), 0u);
    // The authored settings, kept within their ranges.
    EXPECT_EQ(ambience->volume(), 1.0f);
    EXPECT_EQ(ambience->spatialBlend(), 1.0f);
    EXPECT_EQ(ambience->rolloffMode, engine::AudioRolloffMode::Linear);
    EXPECT_EQ(ambience->clip->length, 2.5f);

    runtime.RunFrames(60);
    EXPECT_NEAR(ambience->time(), 0.5f, 1e-4f);  // pitch 0.5
    // Enabled again, it plays again from the start.
    ambience->SetEnabled(false);
    ambience->SetEnabled(true);
    EXPECT_TRUE(ambience->isPlaying());
    EXPECT_EQ(ambience->time(), 0.0f);
}

}  // namespace
