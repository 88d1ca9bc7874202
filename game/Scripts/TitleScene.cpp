/*
 * Reports state 1 through Constant when the title starts, then loads the scene named by the
 * authored sceneName field once StartGame is called, directly or through its hook.
 */
#include "game/Scripts/TitleScene.h"

#include "game/channel/Constant.h"

void TitleScene::Read(engine::Fields& fields) {
    fields.Get("sceneName", sceneName);
}

void TitleScene::Start() {
    Constant::instance->changeState(1);
}

void TitleScene::StartGame() {
    engine::Log::Info("加载开始场景");
    StartRoutine(StartGameRoutine());
}

engine::Routine TitleScene::StartGameRoutine() {
    engine::SceneManager::LoadScene(sceneName);
    co_await engine::NextFrame();
}

void TitleScene::RegisterHooks(engine::HookTable& hooks) {
    hooks.Add("StartGame", std::function<void()>([this] { StartGame(); }));
}
