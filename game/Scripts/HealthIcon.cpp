#include "game/Scripts/HealthIcon.h"

void HealthIcon::Start() {
    _healthImage = GetComponent<engine::Image>();
}

void HealthIcon::SetState(bool isOn) {
    _healthImage->SetEnabled(isOn);
}
