#pragma once
// The end screen: gives the cursor back, and its back control returns to the title.
#include <string>

#include "engine/Engine.h"

class EndScene : public engine::Component {
  public:
    void Read(engine::Fields& fields) override;
    void Start() override;
    // BackMain by name, for the back control's authored binding.
    void RegisterHooks(engine::HookTable& hooks) override;

    void BackMain();

  private:
    std::string _titleScene;
};
