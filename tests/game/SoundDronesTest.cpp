// The music manager's two rising drone layers: which layer a start fills, the ramp to the 0.5
// ceiling, and the second layer that rises only while pills are on the table and 4 or fewer.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "game/GameTypes.h"
#include "game/Scripts/MusicManager.h"
#include "game/Scripts/PillManager.h"
#include "game/SoundManager/EffectSoundBank.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

using SoundManager::EffectSoundInstance;

// Checks how the music manager's drones fade up, by starting them in a small scene and reading
// their volumes after measured stretches of game time. StartDrone fills a layer, the frames that
// follow raise its multiplier by about 0.25 a second, and the volume heard is base times
// multiplier. The first layer depends on time alone, while the second also follows the pill count,
// which the tests set on the pill manager. Drones are read through the manager, so one has to be
// started before its volume can be asked for.
constexpr double kFrame = 1.0 / 60.0;

engine::RuntimeOptions Options() {
    return testsupport::QuietOptions(SUGARDUEL_TEST_FIXTURES "/game/sound/content", 1);
}

class SoundDronesTest : public ::testing::Test {
  protected:
    // The types are registered before Boot because the scene's components are made from them, and
    // the manager can be fetched only once its scene has loaded.
    void SetUp() override {
        game::RegisterGameTypes(runtime);
        ASSERT_TRUE(runtime.Boot("Drones"));
        runtime.Step();
        music = MusicManager::Instance();
    }

    // Only the count matters to the ramp.
    void PillsOnTable(std::size_t count) { PillManager::Instance()->CurrentPills().resize(count); }
    SoundManager::EffectSoundBank& Bank(const char* name) {
        return *runtime.world()
                    .FindRoot("MusicManager")
                    ->transform()
                    .Find(name)
                    ->gameObject()
                    .GetComponent<SoundManager::EffectSoundBank>();
    }
    // Dereferences the layer as it is now, so StartDrone must have filled it; after StopDrone it
    // is empty.
    const EffectSoundInstance& First() { return *music->RisingDroneSoundInstance(); }
    // Needs two StartDrone calls, since the first one fills the other layer.
    const EffectSoundInstance& Second() { return *music->RisingDroneSoundLayer2Instance(); }

    // Declared before music, so it is destroyed after the Ref that points into its world.
    engine::Runtime runtime{Options()};
    engine::Ref<MusicManager> music;
};

TEST_F(SoundDronesTest, EachStartFillsTheNextEmptyLayer) {
    EXPECT_FALSE(music->RisingDroneSoundInstance()) << "nothing starts with the object";
    music->StartDrone();
    const auto first = music->RisingDroneSoundInstance();
    ASSERT_TRUE(first);
    EXPECT_FALSE(music->RisingDroneSoundLayer2Instance());
    music->StartDrone();
    const auto second = music->RisingDroneSoundLayer2Instance();
    ASSERT_TRUE(second);
    // Both layers are full here, so a third start must neither replace a drone nor add one.
    music->StartDrone();
    EXPECT_EQ(music->RisingDroneSoundInstance(), first);
    EXPECT_EQ(music->RisingDroneSoundLayer2Instance(), second);

    runtime.Step();
    for (const auto& drone : {first, second}) {
        EXPECT_TRUE(drone->IsPlaying());
        EXPECT_TRUE(drone->IsLooping());
    }
    EXPECT_EQ(first->soundObject()->name(), "SoundEffect_Drone");
}

TEST_F(SoundDronesTest, StopEmptiesBothLayersAndTheNextStartFillsTheFirstAgain) {
    music->StopDrone();  // with no drones: nothing
    music->StartDrone();
    music->StartDrone();
    // Fetched before the stop, because the manager's getters come back empty afterwards and the
    // drones' destroyed state could not be read through them.
    const auto first = music->RisingDroneSoundInstance();
    const auto second = music->RisingDroneSoundLayer2Instance();
    music->StopDrone();
    EXPECT_FALSE(music->RisingDroneSoundInstance());
    EXPECT_FALSE(music->RisingDroneSoundLayer2Instance());
    EXPECT_TRUE(first->isDestroyed());
    EXPECT_TRUE(second->isDestroyed());

    music->StartDrone();
    EXPECT_TRUE(music->RisingDroneSoundInstance());
    EXPECT_NE(music->RisingDroneSoundInstance(), first);
    EXPECT_FALSE(music->RisingDroneSoundLayer2Instance());
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, ""), 0u);
}

TEST_F(SoundDronesTest, AFullVolumeDroneIsPinnedAtHalfJustAfterTwoSeconds) {
    music->StartDrone();
    EXPECT_EQ(First().VolumeMultiplier(), 0.0f) << "a drone starts silent";
    // At 0.25 a second a base of 1.0 reaches 0.5 after 2 seconds. Two frames earlier the product
    // is about 1.967 * 0.25 = 0.49; two frames past the mark the base has become 0.5 and the
    // multiplier 1.0.
    runtime.RunFor(2.0 - 2 * kFrame);
    EXPECT_LT(First().GetCurrentVolume(), 0.5f);
    EXPECT_EQ(First().BaseVolume(), 1.0f);

    runtime.RunFor(4 * kFrame);
    EXPECT_EQ(First().BaseVolume(), 0.5f);
    EXPECT_EQ(First().VolumeMultiplier(), 1.0f);
    EXPECT_EQ(First().GetCurrentVolume(), 0.5f);
    runtime.RunFor(3.0);
    EXPECT_EQ(First().GetCurrentVolume(), 0.5f) << "it holds there";
    EXPECT_EQ(First().audioSource()->volume(), 0.5f);
}

TEST_F(SoundDronesTest, AQuietDroneRisesToItsOwnVolume) {
    Bank("Drone").BaseVolume = 0.4f;
    music->StartDrone();
    // The multiplier needs 1.0 / 0.25 = 4 seconds to fill. With base 0.4 the product stays under
    // 0.5, so the base is not rewritten.
    runtime.RunFor(5.0);
    EXPECT_EQ(First().VolumeMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(First().BaseVolume(), 0.4f);
    EXPECT_FLOAT_EQ(First().audioSource()->volume(), 0.4f);
}

TEST_F(SoundDronesTest, TheSecondLayerFreezesWhileMoreThanFourPillsAreOnTheTable) {
    PillsOnTable(4);
    music->StartDrone();
    music->StartDrone();
    runtime.RunFor(1.0);
    const float risen = Second().VolumeMultiplier();
    // The tolerance is one frame's rise, 0.25 / 60 or about 0.004.
    EXPECT_NEAR(risen, 0.25f, 0.25f * kFrame);

    PillsOnTable(5);
    runtime.RunFor(3.0);
    EXPECT_EQ(Second().VolumeMultiplier(), risen);
    EXPECT_EQ(First().GetCurrentVolume(), 0.5f) << "the first layer rises whatever the pills";

    PillsOnTable(4);
    runtime.RunFor(1.0);
    EXPECT_NEAR(Second().VolumeMultiplier(), 0.5f, 0.25f * kFrame) << "it resumes where it stopped";
}

// "Few pills left" needs pills: while the boxes are still closed the table is empty, and the
// second layer waits there too.
TEST_F(SoundDronesTest, TheSecondLayerRisesOnlyWhileFewPillsAreOnTheTable) {
    const struct {
        std::size_t pills;
        bool rises;
    } cases[] = {{0, false}, {1, true}, {4, true}, {5, false}, {9, false}};
    music->StartDrone();
    music->StartDrone();
    // The multiplier carries over between cases, so each compares with the value just before it.
    // The two rising cases add about 0.125 each, which keeps the layer below its ceiling.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pills) + " pills");
        PillsOnTable(c.pills);
        const float before = Second().VolumeMultiplier();
        runtime.RunFor(0.5);
        EXPECT_EQ(Second().VolumeMultiplier() > before, c.rises);
    }
}

}  // namespace
