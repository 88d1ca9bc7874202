#include "game/Scripts/ToleranceIcon.h"

#include "game/Feedback/IconPulse.h"

// At creation, not at start: the unit refreshes the row in the step that creates it.
void ToleranceIcon::Awake() {
    _tolerancemage = GetComponent<engine::Image>();
}

void ToleranceIcon::SetState(bool isOn) {
    // A step of the meter that comes or goes pulses.
    if (_tolerancemage->enabled() != isOn) {
        if (const auto pulse = GetComponent<IconPulse>())
            pulse->Play(isOn);
    }
    _tolerancemage->SetEnabled(isOn);
}
