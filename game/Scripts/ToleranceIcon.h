#pragma once
// One icon of a unit's tolerance row; it takes its image at creation, since the row is
// refreshed in the same step that creates it. It tells when it lights or goes out, for
// whatever shows the change.
#include "engine/Engine.h"
#include "engine/Signal.h"
#include "engine/ui/Image.h"

class ToleranceIcon : public engine::Component {
  public:
    void Awake() override;
    void SetState(bool isOn);

    engine::Signal<bool> turned;  // lit (true) or out, as the state changes

  private:
    engine::Ref<engine::Image> _tolerancemage;  // spelled so
};
