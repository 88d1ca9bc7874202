/*
 * Polls each frame for Backspace and reloads the active scene by its name.
 */
#include "game/Scripts/Restart.h"

#include "engine/input/Input.h"
#include "game/DebugKeys.h"

void Restart::Update() {
    if (game::DebugKeysAllowed() && engine::Input::GetKeyDown(engine::Key::Backspace))
        engine::SceneManager::LoadScene(engine::SceneManager::GetActiveSceneName());
}
