#pragma once
// --channel NAME: the host bridge leaves test mode and takes NAME as its stored channel, so off
// the device every query answers from the stored fields and the channel's own menu shows.
// --rewards on top: the host answers that rewarded videos and orders are offered, and the reward
// prompt is wanted, as a channel that sells them would have it.
#include <string>

#include "engine/Runtime.h"

namespace app {

// Applies to the registered bridge; false when there is none yet.
bool UseChannel(const std::string& name);

// The bridge's answers (false when there is no bridge yet) and, from now on, every prompt
// scheduler of the run.
bool OfferRewards(engine::Runtime& runtime);

}  // namespace app
