#pragma once
// The title screen: tells the host it shows, and its start control opens the match.
#include <string>

#include "engine/Engine.h"

class TitleScene : public engine::Component {
  public:
    std::string sceneName;  // the match scene

    void Read(engine::Fields& fields) override;
    void Start() override;
    // StartGame by name, for the start control's authored binding.
    void RegisterHooks(engine::HookTable& hooks) override;

    void StartGame();
    engine::Routine StartGameRoutine();
};
