#pragma once
// Where the host's callbacks arrive, as named messages to this object; it survives scene loads.
#include <string>

#include "engine/Engine.h"

class RewardNode : public engine::Component {
  public:
    void Start() override;
    void Update() override;

    void RewardSuccess();
    void buySuccess();
    void budan(const std::string& orderNumber);

    void RegisterHooks(engine::HookTable& hooks) override;
};
