#pragma once
// --channel NAME: the host bridge leaves test mode and takes NAME as its stored channel, so off
// the device every query answers from the stored fields and the channel's own menu shows.
#include <string>

namespace app {

// Applies to the registered bridge; false when there is none yet.
bool UseChannel(const std::string& name);

}  // namespace app
