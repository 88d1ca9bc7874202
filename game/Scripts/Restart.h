#pragma once
// Backspace loads the active scene again from its start.
#include "engine/Engine.h"

class Restart : public engine::Component {
  public:
    void Update() override;
};
