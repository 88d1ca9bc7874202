#pragma once
// One icon of a unit's health row; lit while its image is enabled.
#include "engine/Engine.h"
#include "engine/ui/Image.h"

class HealthIcon : public engine::Component {
  public:
    void Start() override;
    void SetState(bool isOn);

  private:
    engine::Ref<engine::Image> _healthImage;
};
