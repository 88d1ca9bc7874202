/*
 * Fades looping drones in by raising their volume multiplier each frame, and starts the ambience
 * loop at its authored volume. Scene events drive it by hook name, and a null instance pointer
 * means that the sound is not running. The drones start and stop apart from the ambience, which
 * StopDrone leaves playing.
 */
#include "game/Scripts/MusicManager.h"

#include <algorithm>

#include "engine/Time.h"
#include "game/Scripts/PillManager.h"

void MusicManager::Read(engine::Fields& fields) {
    fields.Get("_ambienceSound", _ambienceSound);
    fields.Get("_risingDroneSound", _risingDroneSound);
    fields.Get("_risingDroneSoundLayer2", _risingDroneSoundLayer2);
}

void MusicManager::Update() {
    if (_risingDroneSoundInstance)
        Ramp(*_risingDroneSoundInstance);
    // Few pills left means some are on the table: with the boxes still closed there are none.
    const std::size_t pills = PillManager::Instance()->CurrentPills().size();
    // The second layer climbs with 1 to 4 pills; at 0 or 5 it keeps the volume it has reached.
    if (pills == 0 || pills > kPillThreshold)
        return;
    if (_risingDroneSoundLayer2Instance)
        Ramp(*_risingDroneSoundLayer2Instance);
}

void MusicManager::Ramp(SoundManager::EffectSoundInstance& instance) {
    if (instance.GetCurrentVolume() > kVolumeCeiling) {
        // Pinned: base 0.5 at full multiplier, so the product is exactly the ceiling from now on.
        instance.BaseVolume(kVolumeCeiling);
        instance.VolumeMultiplier(1.0f);
        return;
    }
    // From silence the multiplier needs four seconds to reach 1. With a base volume of 0.8 the
    // ceiling is passed after about 2.5 s, at 0.625; a base of 0.5 or less never passes it.
    instance.VolumeMultiplier(std::clamp(
        instance.VolumeMultiplier() + engine::Time::deltaTime() * kRisePerSecond, 0.0f, 1.0f));
}

std::shared_ptr<SoundManager::EffectSoundInstance> MusicManager::NewDrone(
    SoundManager::EffectSoundBank& bank) {
    auto drone = bank.Play();
    drone->SetLooping(true).SetVolumeMultiplier(0.0f);
    return drone;
}

void MusicManager::StartDrone() {
    // Each call adds one layer: the first starts layer one, the second layer two, and a third does
    // nothing.
    if (!_risingDroneSoundInstance)
        _risingDroneSoundInstance = NewDrone(*_risingDroneSound);
    else if (!_risingDroneSoundLayer2Instance)
        _risingDroneSoundLayer2Instance = NewDrone(*_risingDroneSoundLayer2);
}

void MusicManager::StopDrone() {
    if (_risingDroneSoundInstance) {
        _risingDroneSoundInstance->StopAndDestroy();
        // Clearing the pointer lets the next StartDrone begin again with layer one, from silence.
        _risingDroneSoundInstance = nullptr;
    }
    if (_risingDroneSoundLayer2Instance) {
        _risingDroneSoundLayer2Instance->StopAndDestroy();
        _risingDroneSoundLayer2Instance = nullptr;
    }
}

void MusicManager::StartAmbience() {
    if (_ambienceSoundInstance || !_ambienceSound)
        return;
    _ambienceSoundInstance = _ambienceSound->Play();
    _ambienceSoundInstance->SetLooping(true);
}

void MusicManager::RegisterHooks(engine::HookTable& hooks) {
    hooks.Add("StartAmbience", std::function<void()>([this] { StartAmbience(); }));
    hooks.Add("StartDrone", std::function<void()>([this] { StartDrone(); }));
    hooks.Add("StopDrone", std::function<void()>([this] { StopDrone(); }));
}
