#pragma once
// Text for a float that reads back as the same float, as short as that allows: the form
// std::to_chars gives (fixed or exponent, whichever is shorter, fixed on a tie), written
// without it, since the browser's and the phone's libc++ lack it for floats.
#include <string>

namespace engine {

std::string ShortestFloatText(float value);

}  // namespace engine
