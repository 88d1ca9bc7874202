#pragma once
// One bump on a unit's body: invisible at first, it swells each time a pill makes it grow.
#include "engine/Engine.h"

class Bump : public engine::Component {
  public:
    void Start() override;
    void Update() override;
    void IncreaseBumpScale() { _targetScale += 0.4f; }

    float TargetScale() const { return _targetScale; }
    float CurrentScale() const { return _currentScale; }

  private:
    float _targetScale = 0.0f;
    float _currentScale = 0.0f;
};
