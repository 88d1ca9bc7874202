#pragma once
// A testing aid: K takes a health point from the enemy, L from the player (only in a run that
// allows the testing keys).
#include "engine/Engine.h"

class DebugControls : public engine::Component {
  public:
    void Update() override;
};
