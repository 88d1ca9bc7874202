#pragma once
// What the player sees and hears once a vital's change is known: the tip line says what
// happened to which side, a sound plays at the unit, a lost health point flashes the screen's
// edge and shakes the view, a gain glows.
class MatchEvents;

namespace VitalsFeedback {

// Shows and sounds, for the rest of the run, each change of a vital the match announces.
void Listen(MatchEvents& events);

}  // namespace VitalsFeedback
