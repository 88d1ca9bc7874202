#pragma once
// One icon of a unit's health row; lit while its image is enabled. It tells when it lights or
// goes out, for whatever shows the change.
#include "engine/Engine.h"
#include "engine/Signal.h"
#include "engine/ui/Image.h"

class HealthIcon : public engine::Component {
  public:
    void Start() override;
    void SetState(bool isOn);

    engine::Signal<bool> turned;  // lit (true) or out, as the state changes

  private:
    engine::Ref<engine::Image> _healthImage;
};
