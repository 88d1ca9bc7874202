#pragma once
// The end screen: gives the cursor back, its back control returns to the title and its play
// again control starts a new match straight away.
#include <string>

#include "engine/Engine.h"

class EndScene : public engine::Component {
  public:
    void Read(engine::Fields& fields) override;
    void Start() override;
    // BackMain and PlayAgain by name, for the controls' authored bindings.
    void RegisterHooks(engine::HookTable& hooks) override;

    void BackMain();
    void PlayAgain();

  private:
    std::string _titleScene;
    std::string _matchScene = "MainScene";
};
