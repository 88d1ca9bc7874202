// Sound banks and the sound instances they make: the volume model, the 3D settings, the fades,
// teardown, and the bank's play operations, read back through the engine's audio model.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/audio/Audio.h"
#include "game/GameTypes.h"
#include "game/SoundManager/EffectSoundBank.h"
#include "game/SoundManager/EffectSoundInstance.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

using SoundManager::EffectSoundBank;
using SoundManager::EffectSoundInstance;

// Follows a sound from creation to teardown, first made directly from a clip and then through the
// banks of a small scene. An instance stores a base volume and a multiplier and writes their
// product to an audio source on its own game object; the tests compare the stored numbers with
// what that source holds. Fades write to the source directly, so the two can differ until a setter
// applies the product again. Fades, timed retirement and the removal of destroyed objects need
// frames to pass, so the tests step the runtime between such a call and the check of its result.
constexpr double kFrame = 1.0 / 60.0;

engine::RuntimeOptions Options() {
    return testsupport::QuietOptions(SUGARDUEL_TEST_FIXTURES "/game/sound/content", 1);
}

class SoundEffectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game::RegisterGameTypes(runtime);
        ASSERT_TRUE(runtime.Boot("Banks"));
        runtime.Step();
        blip = runtime.resources().Load<engine::AudioClip>("Sounds/Blip");
    }

    EffectSoundBank& Bank(const char* name) {
        return *runtime.world().FindRoot(name)->GetComponent<EffectSoundBank>();
    }
    // Goes round the banks, so the sound has the instance's own defaults and is not started.
    // Without a parent its object has none in the scene.
    std::shared_ptr<EffectSoundInstance> New(float baseVolume = 1.0f,
                                             engine::GameObject* parent = nullptr) {
        return EffectSoundInstance::Create(blip, glm::vec3(1.0f, 2.0f, 3.0f), baseVolume, parent);
    }
    // Asks the engine's list of playing sources, as a second opinion to the instance's own
    // IsPlaying.
    bool Sounding(const EffectSoundInstance& instance) {
        const auto playing = engine::Audio::PlayingSources();
        return std::find(playing.begin(), playing.end(), instance.audioSource()) != playing.end();
    }
    std::size_t Errors() { return runtime.log().CountContaining(engine::LogLevel::Error, ""); }

    // Declared before blip, so the clip handle is let go while the runtime still exists.
    engine::Runtime runtime{Options()};
    std::shared_ptr<engine::AudioClip> blip;
};

TEST_F(SoundEffectsTest, ANewInstanceCarriesASilentSourceOnItsOwnObject) {
    const auto sound = New(0.7f);
    ASSERT_TRUE(sound->soundObject());
    EXPECT_EQ(sound->soundObject()->name(), "SoundEffect_Blip");
    EXPECT_EQ(sound->soundObject()->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
    const engine::AudioSource& source = *sound->audioSource();
    EXPECT_EQ(source.clip, blip);
    EXPECT_FLOAT_EQ(source.volume(), 0.7f);
    EXPECT_FALSE(source.playOnAwake);
    EXPECT_EQ(source.spatialBlend(), 0.0f);
    EXPECT_EQ(source.rolloffMode, engine::AudioRolloffMode::Logarithmic);
    EXPECT_EQ(source.minDistance, 1.0f);
    EXPECT_EQ(source.maxDistance, 50.0f);
    runtime.Step();
    EXPECT_FALSE(sound->IsPlaying()) << "the owner starts it";
    EXPECT_FLOAT_EQ(sound->Length(), 2.0f);
}

TEST_F(SoundEffectsTest, AParentKeepsTheGivenWorldPosition) {
    engine::GameObject& anchor = *runtime.world().FindRoot("Anchor");
    const auto sound = New(1.0f, &anchor);
    EXPECT_EQ(sound->soundObject()->transform().parent(), &anchor.transform());
    const glm::vec3 at = sound->soundObject()->transform().position();
    // Create takes a world position even with a parent. The small tolerance allows for rounding on
    // the way through the parent's transform.
    EXPECT_NEAR(glm::distance(at, glm::vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
}

TEST_F(SoundEffectsTest, TheSettersClampTheVolumesAndApplyTheProduct) {
    const auto sound = New(1.5f);
    EXPECT_EQ(sound->BaseVolume(), 1.5f) << "the volume given at creation is stored as it is";
    // The multiplier 0.5 is kept and the base 1.7 is cut to 1.0, so the source gets 1.0 * 0.5 =
    // 0.5. Unlike Create, the setters hold both numbers within 0 to 1.
    sound->Play().SetVolumeMultiplier(0.5f).SetBaseVolume(1.7f);
    EXPECT_EQ(sound->BaseVolume(), 1.0f);
    EXPECT_FLOAT_EQ(sound->audioSource()->volume(), 0.5f);
    sound->SetVolumeMultiplier(-0.2f);
    EXPECT_EQ(sound->VolumeMultiplier(), 0.0f);
    EXPECT_EQ(sound->audioSource()->volume(), 0.0f);
    // The one-argument overloads clamp in the same way: -3.0 becomes 0 and 4.0 becomes 1, which
    // leaves a product of 0.
    sound->BaseVolume(-3.0f);
    sound->VolumeMultiplier(4.0f);
    EXPECT_EQ(sound->BaseVolume(), 0.0f);
    EXPECT_EQ(sound->VolumeMultiplier(), 1.0f);
    EXPECT_EQ(sound->GetCurrentVolume(), 0.0f);
}

TEST_F(SoundEffectsTest, PitchIsNotClampedButSpatialBlendIs) {
    const auto sound = New();
    sound->SetSpatialBlend(2.0f)
        .SetPitch(-3.0f)
        .SetMinDistance(4.0f)
        .SetMaxDistance(8.0f)
        .SetRolloffMode(engine::AudioRolloffMode::Linear);
    const engine::AudioSource& source = *sound->audioSource();
    EXPECT_EQ(source.spatialBlend(), 1.0f);
    EXPECT_EQ(source.pitch, -3.0f);
    EXPECT_EQ(source.minDistance, 4.0f);
    EXPECT_EQ(source.maxDistance, 8.0f);
    EXPECT_EQ(source.rolloffMode, engine::AudioRolloffMode::Linear);
}

TEST_F(SoundEffectsTest, PlaybackIsSteeredThroughTheInstance) {
    const auto sound = New();
    sound->SetLooping(true).Play();
    runtime.Step();
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_TRUE(sound->IsLooping());
    EXPECT_TRUE(Sounding(*sound));
    // The clip is 2 seconds long, so 1.25 is a position inside it. Stop later rewinds to 0.
    sound->Time(1.25f);
    EXPECT_FLOAT_EQ(sound->Time(), 1.25f);
    sound->Pause();
    EXPECT_FALSE(sound->IsPlaying());
    sound->Play().Stop();
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(sound->Time(), 0.0f);
}

TEST_F(SoundEffectsTest, TearingDownTwiceDoesNothingMoreAndLeavesItInert) {
    const auto sound = New();
    sound->Play();
    runtime.Step();
    // Taken before the teardown, so that the later check can see the object itself disappear. The
    // instance is inert at once, but its object lives on until the frame ends.
    const engine::Ref<engine::GameObject> object = sound->soundObject();
    sound->StopAndDestroy();
    sound->StopAndDestroy();
    EXPECT_TRUE(sound->isDestroyed());
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(sound->Length(), 0.0f);
    EXPECT_EQ(sound->Time(), 0.0f);
    runtime.Step();
    EXPECT_FALSE(object) << "its object went at the end of the frame";

    // The chained calls must still return the instance after teardown, and neither fade may bring
    // the sound back or log an error.
    sound->Play().SetLooping(true).FadeIn(1.0f).FadeOut(1.0f, true);
    sound->SetBaseVolume(0.3f);
    EXPECT_EQ(sound->BaseVolume(), 0.3f) << "the volume is still stored, only not applied";
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_FALSE(sound->IsLooping());
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(SoundEffectsTest, WithoutAClipItIsInertFromTheStart) {
    // Create still returns an instance for a null clip, so callers can go on chaining. It has no
    // object, and its base volume stays at the default 1.0 instead of the 0.5 passed in.
    const auto sound = EffectSoundInstance::Create(nullptr, glm::vec3(0.0f), 0.5f);
    EXPECT_TRUE(runtime.log().Contains(engine::LogLevel::Error, "AudioClip is null!"));
    EXPECT_FALSE(sound->soundObject());
    EXPECT_EQ(sound->BaseVolume(), 1.0f) << "the given volume is not taken";
    sound->Play().FadeIn(1.0f);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(sound->Length(), 0.0f);
    // The multiplier is still stored and clamped, 1.4 to 1.0, though there is no source to apply
    // it to.
    sound->SetVolumeMultiplier(1.4f);
    EXPECT_EQ(sound->VolumeMultiplier(), 1.0f);
    sound->StopAndDestroy();
    EXPECT_TRUE(sound->isDestroyed());
}

TEST_F(SoundEffectsTest, FadeOutSilencesAndTearsDownOneFrameLaterWhateverTheDuration) {
    const auto sound = New(0.8f);
    sound->Play();
    runtime.Step();
    const engine::Ref<engine::GameObject> object = sound->soundObject();
    sound->FadeOut(5.0f, true);
    // FadeOut itself changes nothing yet; the silence and the teardown come with the next frame,
    // not after the 5 seconds asked for.
    EXPECT_FLOAT_EQ(sound->audioSource()->volume(), 0.8f);
    EXPECT_TRUE(sound->IsPlaying());
    runtime.Step();
    EXPECT_TRUE(sound->isDestroyed());
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_FALSE(object);
    EXPECT_EQ(sound->BaseVolume(), 0.8f) << "fades leave the stored volumes alone";
}

TEST_F(SoundEffectsTest, FadeOutWithoutTeardownOnlySilencesUntilTheNextVolumeSetter) {
    const auto sound = New(0.8f);
    sound->Play().FadeOut(1.0f, false);
    runtime.Step();
    EXPECT_FALSE(sound->isDestroyed());
    EXPECT_EQ(sound->audioSource()->volume(), 0.0f);
    // Silenced is not stopped: the source plays on at volume 0, so the next setter makes it
    // audible again at 0.8 * 0.5 = 0.4.
    EXPECT_TRUE(sound->IsPlaying());
    sound->SetVolumeMultiplier(0.5f);
    EXPECT_FLOAT_EQ(sound->audioSource()->volume(), 0.4f);
}

TEST_F(SoundEffectsTest, FadeInReturnsToTheVolumeRememberedWhenItStarted) {
    const auto sound = New(0.8f);
    // Remembers the source's volume, 0.8, and sets the source to 0 at once. The setter below then
    // writes 0.8 * 0.5 = 0.4, and one frame later the fade overwrites that with the remembered
    // 0.8. GetCurrentVolume works from the stored numbers and so still gives 0.4.
    sound->Play().FadeIn(2.0f);
    EXPECT_EQ(sound->audioSource()->volume(), 0.0f);
    sound->SetVolumeMultiplier(0.5f);
    EXPECT_FLOAT_EQ(sound->audioSource()->volume(), 0.4f);
    runtime.Step();
    EXPECT_FLOAT_EQ(sound->audioSource()->volume(), 0.8f) << "not the new product 0.4";
    EXPECT_FLOAT_EQ(sound->GetCurrentVolume(), 0.4f);
}

TEST_F(SoundEffectsTest, AFadeEndsWithTheInstance) {
    const auto sound = New(0.8f);
    sound->Play().FadeIn(2.0f);
    sound->StopAndDestroy();
    // The fade was still waiting for its frame when the instance was destroyed; these frames give
    // it the chance to run, and it must not log an error.
    runtime.RunFrames(2);
    EXPECT_EQ(Errors(), 0u);
}

// The expected numbers are the settings of the Speaker bank in the fixture scene, so a change
// there has to be matched here.
TEST_F(SoundEffectsTest, TheBankPlaysANewInstanceWithItsSettings) {
    EffectSoundBank& bank = Bank("Speaker");
    const auto sound = bank.Play();
    runtime.Step();
    ASSERT_TRUE(sound->soundObject());
    EXPECT_EQ(sound->soundObject()->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_TRUE(Sounding(*sound));
    EXPECT_FLOAT_EQ(sound->BaseVolume(), 0.8f);
    const engine::AudioSource& source = *sound->audioSource();
    EXPECT_FLOAT_EQ(source.volume(), 0.8f);
    EXPECT_EQ(source.pitch, 1.5f);
    EXPECT_FLOAT_EQ(source.spatialBlend(), 0.7f);
    EXPECT_EQ(source.minDistance, 2.0f);
    EXPECT_EQ(source.maxDistance, 30.0f);
    EXPECT_EQ(source.rolloffMode, engine::AudioRolloffMode::Linear);

    EXPECT_EQ(bank.Play(glm::vec3(-4.0f, 0.0f, 1.0f))->soundObject()->transform().position(),
              glm::vec3(-4.0f, 0.0f, 1.0f));
    EXPECT_EQ(bank.PlayAtOrigin()->soundObject()->transform().position(), glm::vec3(0.0f));
    EXPECT_NE(bank.Play(), sound) << "each play makes a new instance";
}

TEST_F(SoundEffectsTest, AOneShotIsRetiredAfterItsLength) {
    const auto sound = Bank("Speaker").PlayOneShot();
    // The clip lasts 2 seconds. One frame short of that the sound must still exist; three frames
    // later, at about 2.03 seconds, it must be gone.
    runtime.RunFor(2.0 - kFrame);
    EXPECT_FALSE(sound->isDestroyed());
    runtime.RunFor(3 * kFrame);
    EXPECT_TRUE(sound->isDestroyed());
    EXPECT_EQ(Errors(), 0u);

    const auto placed = Bank("Speaker").PlayOneShot(glm::vec3(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(placed->soundObject()->transform().position(), glm::vec3(0.0f, 5.0f, 0.0f));
}

TEST_F(SoundEffectsTest, ABankWithoutAClipPlaysNothingAndFailsValidation) {
    EffectSoundBank& silent = Bank("Silent");
    const auto sound = silent.PlayOneShot();
    EXPECT_TRUE(runtime.log().Contains(engine::LogLevel::Error, "AudioClip is null!"));
    EXPECT_FALSE(sound->soundObject());
    // Leaves time for the one-shot's retirement to run on a sound that has no object and a length
    // of 0.
    runtime.RunFor(0.5);

    silent.OnValidate();
    Bank("Speaker").OnValidate();
    EXPECT_TRUE(
        runtime.log().Contains(engine::LogLevel::Warning, "SoundClip is not assigned in Silent!"));
    // Speaker has been validated too by now, so a count of one shows that a bank with a clip adds
    // no warning.
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Warning, "SoundClip"), 1u);
}

TEST_F(SoundEffectsTest, DestroyAfterDelayWaitsAFrameAndThenTheDelay) {
    EffectSoundBank& bank = Bank("Speaker");
    const auto sound = bank.Play();
    // The delay runs as a routine on the bank. At 0.5 seconds the extra first frame still holds
    // the sound back; two frames later it is destroyed.
    bank.StartRoutine(bank.DestroyAfterDelay(sound, 0.5f));
    runtime.RunFor(0.5);
    EXPECT_FALSE(sound->isDestroyed());
    runtime.RunFor(2 * kFrame);
    EXPECT_TRUE(sound->isDestroyed());
    // A null sound is accepted: the routine runs to its end without logging an error.
    bank.StartRoutine(bank.DestroyAfterDelay(nullptr, 0.0f));
    runtime.RunFrames(3);
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
