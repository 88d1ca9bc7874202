#include "game/Scripts/EndScene.h"

#include "engine/input/Input.h"

void EndScene::Read(engine::Fields& fields) {
    fields.Get("_titleScene", _titleScene);
    fields.Get("_matchScene", _matchScene);
}

// The match locks and hides the cursor during the enemy's turn; the match may end right then.
void EndScene::Start() {
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    engine::Cursor::SetVisible(true);
}

void EndScene::BackMain() {
    engine::SceneManager::LoadScene(_titleScene);
}

void EndScene::PlayAgain() {
    engine::SceneManager::LoadScene(_matchScene);
}

void EndScene::RegisterHooks(engine::HookTable& hooks) {
    hooks.Add("BackMain", std::function<void()>([this] { BackMain(); }));
    hooks.Add("PlayAgain", std::function<void()>([this] { PlayAgain(); }));
}
