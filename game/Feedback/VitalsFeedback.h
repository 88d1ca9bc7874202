#pragma once
// What the player sees and hears once a vital's change is known: the tip line says what
// happened to which side, a sound plays at the unit, a lost health point flashes the screen's
// edge and shakes the view, a gain glows.
class Unit;

namespace VitalsFeedback {

// From before to after, for a change that asked for `requested` points.
void HealthChanged(const Unit& unit, bool isPlayer, int before, int after, int requested);
void ToleranceChanged(const Unit& unit, bool isPlayer, int before, int after);
void VaccineCancelled(const Unit& unit, bool isPlayer);
void SweetnessRanOut(const Unit& unit, bool isPlayer);
// The fatal loss, as it begins.
void LastDeath(const Unit& unit, bool isPlayer);

}  // namespace VitalsFeedback
