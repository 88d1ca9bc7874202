/*
 * Switches an image on or off, emitting turned first on real changes.
 */
#include "game/Scripts/HealthIcon.h"

void HealthIcon::Start() {
    _healthImage = GetComponent<engine::Image>();
}

void HealthIcon::SetState(bool isOn) {
    if (_healthImage->enabled() != isOn)
        turned.Emit(isOn);
    _healthImage->SetEnabled(isOn);
}
