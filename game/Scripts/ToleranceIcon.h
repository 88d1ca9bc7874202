#pragma once
// One icon of a unit's tolerance row; it takes its image at creation, since the row is
// refreshed in the same step that creates it.
#include "engine/Engine.h"
#include "engine/ui/Image.h"

class ToleranceIcon : public engine::Component {
  public:
    void Awake() override;
    void SetState(bool isOn);

  private:
    engine::Ref<engine::Image> _tolerancemage;  // spelled so
};
