/*
 * Mirrors the unit's HasVaccine on two marker objects, polling each frame and switching them when
 * the answer changes; without a unit they stay off.
 */
#include "game/Feedback/VaccineMarker.h"

#include "engine/Content.h"
#include "game/Scripts/Unit.h"

void VaccineMarker::Read(engine::Fields& fields) {
    fields.Get("_unit", _unit);
    fields.Get("_bodyMarker", _bodyMarker);
    fields.Get("_hudMarker", _hudMarker);
}

void VaccineMarker::Start() {
    // Shown without comparing first, so markers authored active still agree with _shown from the
    // start.
    Show(_unit && _unit->HasVaccine());
}

void VaccineMarker::LateUpdate() {
    const bool protectedNow = _unit && _unit->HasVaccine();
    if (protectedNow != _shown)
        Show(protectedNow);
}

void VaccineMarker::Show(bool shown) {
    _shown = shown;
    if (_bodyMarker)
        _bodyMarker->SetActive(shown);
    if (_hudMarker)
        _hudMarker->SetActive(shown);
}
