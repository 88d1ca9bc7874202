#pragma once
// The match's background sound: an ambience bank and two rising drone layers. While a drone
// plays its volume climbs frame by frame to a ceiling; the second layer climbs only once pills
// are on the table and few are left.
#include <memory>

#include "engine/Engine.h"
#include "game/Framework/SingletonBehaviour.h"
#include "game/SoundManager/EffectSoundBank.h"
#include "game/SoundManager/EffectSoundInstance.h"

class MusicManager : public Framework::SingletonBehaviour<MusicManager> {
  public:
    void Read(engine::Fields& fields) override;
    void Update() override;
    // StartDrone and StopDrone by name, for authored scene events.
    void RegisterHooks(engine::HookTable& hooks) override;

    void StartDrone();
    void StopDrone();
    // The room's ambience under the drones, looping (StartAmbience by name for scene events).
    void StartAmbience();
    const std::shared_ptr<SoundManager::EffectSoundInstance>& AmbienceSoundInstance() const {
        return _ambienceSoundInstance;
    }

    const std::shared_ptr<SoundManager::EffectSoundInstance>& RisingDroneSoundInstance() const {
        return _risingDroneSoundInstance;
    }
    const std::shared_ptr<SoundManager::EffectSoundInstance>& RisingDroneSoundLayer2Instance()
        const {
        return _risingDroneSoundLayer2Instance;
    }

  private:
    static constexpr float kVolumeCeiling = 0.5f;
    static constexpr float kRisePerSecond = 0.25f;
    static constexpr std::size_t kPillThreshold = 4;

    static void Ramp(SoundManager::EffectSoundInstance& instance);
    // A bank's new drone, looping and starting silent so the ramp brings it in.
    static std::shared_ptr<SoundManager::EffectSoundInstance> NewDrone(
        SoundManager::EffectSoundBank& bank);

    engine::Ref<SoundManager::EffectSoundBank> _ambienceSound;
    engine::Ref<SoundManager::EffectSoundBank> _risingDroneSound;
    engine::Ref<SoundManager::EffectSoundBank> _risingDroneSoundLayer2;
    std::shared_ptr<SoundManager::EffectSoundInstance> _risingDroneSoundInstance;
    std::shared_ptr<SoundManager::EffectSoundInstance> _risingDroneSoundLayer2Instance;
    std::shared_ptr<SoundManager::EffectSoundInstance> _ambienceSoundInstance;
};
