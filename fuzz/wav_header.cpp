// A WAV file's header: described or refused with the reason, never a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/audio/WavHeader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const engine::WavHeader header = engine::ReadWavHeader(in);
    // Exactly one of the two must be filled: a description or a reason.
    if (header.info) {
        fuzz::Require(header.error.empty(), "a described header has no error");
        const double seconds = header.info->seconds();
        // A rate of zero used as a divisor would give infinity or NaN; the first test catches
        // both, the second a negative length.
        fuzz::Require(std::isfinite(seconds) && seconds >= 0.0, "a clip's length is a length");
    } else {
        fuzz::Require(!header.error.empty(), "a refused header says why");
    }
    return 0;
}
