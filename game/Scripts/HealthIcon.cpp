/*
 * Shows or hides one icon's image, first playing the optional IconPulse if the state is really
 * changing.
 */
#include "game/Scripts/HealthIcon.h"

#include "game/Feedback/IconPulse.h"

void HealthIcon::Start() {
    _healthImage = GetComponent<engine::Image>();
}

void HealthIcon::SetState(bool isOn) {
    // A point that comes or goes pulses.
    if (_healthImage->enabled() != isOn) {
        if (const auto pulse = GetComponent<IconPulse>())
            pulse->Play(isOn);
    }
    _healthImage->SetEnabled(isOn);
}
