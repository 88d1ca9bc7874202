#pragma once
// The tip line around the player's two-step items: what to click once one is taken up, and the
// turn's own text again once it is aimed at a candy or put back.
class MatchEvents;

namespace ItemTips {

// For the rest of the run.
void Listen(MatchEvents& events);

}  // namespace ItemTips
