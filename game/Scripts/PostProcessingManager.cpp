#include "game/Scripts/PostProcessingManager.h"

#include "engine/Content.h"

void PostProcessingManager::Read(engine::Fields& fields) {
    fields.Get("_endScene", _endScene);
}

engine::Routine PostProcessingManager::DeathVolume(bool isLastDeath) {
    if (!isLastDeath)
        co_return;
    co_await engine::Wait(1.5f);
    engine::Log::Info("加载结束场景");
    // Replaces the match scene; every routine of the match ends with it.
    engine::SceneManager::LoadScene(_endScene);
}

void PostProcessingManager::HeartbeatVolume(bool /*isPlayer*/) {}
