/*
 * Reports a number to Constant once at start: 3 for EndScene, 2 for MainScene, otherwise nothing.
 */
#include "game/Scripts/EscToQuit.h"

#include "game/channel/Constant.h"

void EscToQuit::Start() {
    const std::string& scene = engine::SceneManager::GetActiveSceneName();
    if (scene == "EndScene")
        Constant::instance->changeState(3);
    else if (scene == "MainScene")
        Constant::instance->changeState(2);
}
