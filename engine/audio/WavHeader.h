#pragma once
// What the header of a PCM .wav file says about its sound: enough to know a clip's length
// without decoding it. Other encodings (compressed, floating point) are refused.
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>

namespace engine {

struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::uint64_t frames = 0;  // samples per channel
    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0;
    }
};

struct WavHeader {
    std::optional<WavInfo> info;
    std::string error;      // why there is no info
    std::string shortfall;  // with info: why the file holds less sound than its header says
};

// Reads the chunks up to the sound data; a data chunk longer than what follows it counts only
// the bytes that are there, and says so in `shortfall`, as it does for a data chunk with no
// whole sample in it.
WavHeader ReadWavHeader(std::istream& in);
WavHeader ReadWavFile(const std::filesystem::path& file);

}  // namespace engine
