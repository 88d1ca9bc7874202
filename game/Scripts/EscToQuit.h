#pragma once
// Placed in the scenes that report their state: tells the host whether the match or the end
// screen shows.
#include "engine/Engine.h"

class EscToQuit : public engine::Component {
  public:
    void Start() override;
};
