#include "game/Scripts/Restart.h"

#include "engine/input/Input.h"

void Restart::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Backspace))
        engine::SceneManager::LoadScene(engine::SceneManager::GetActiveSceneName());
}
