#pragma once
// Turns its object about its own vertical axis, 30 degrees per second of game time.
#include "engine/Engine.h"

class ConstantRotation : public engine::Component {
  public:
    void Update() override;
};
