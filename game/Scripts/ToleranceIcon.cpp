#include "game/Scripts/ToleranceIcon.h"

// At creation, not at start: the unit refreshes the row in the step that creates it.
void ToleranceIcon::Awake() {
    _tolerancemage = GetComponent<engine::Image>();
}

void ToleranceIcon::SetState(bool isOn) {
    if (_tolerancemage->enabled() != isOn)
        turned.Emit(isOn);
    _tolerancemage->SetEnabled(isOn);
}
