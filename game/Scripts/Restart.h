#pragma once
// Backspace loads the active scene again from its start (only in a run that allows the testing
// keys).
#include "engine/Engine.h"

class Restart : public engine::Component {
  public:
    void Update() override;
};
