/*
 * Walks the chunks of a RIFF WAVE stream up to the sound data and works out the clip's frame count
 * from the chunk sizes, without reading a sample. ReadWavFile opens the file and hands the stream
 * to ReadWavHeader, which reads front to back, so the fmt chunk must come before the data chunk.
 * Failures return through Fail with a reason and no info, while a short or empty data chunk still
 * succeeds and carries a shortfall text. The stream must be seekable, because skipping chunks and
 * measuring what is left both seek.
 */
#include "engine/audio/WavHeader.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

namespace engine {

namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kExtensible = 0xFFFE;

bool ReadBytes(std::istream& in, char* out, std::size_t count) {
    in.read(out, static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(in.gcount()) == count;
}

// Each byte passes through unsigned char, or one of 0x80 and above could sign-extend over the
// higher bits. Bytes 44 AC 00 00 give 0xAC44, 44100, whatever the host's byte order.
std::uint32_t Little32(const char* b) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[3])) << 24;
}
std::uint16_t Little16(const char* b) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[0]) |
                                      static_cast<unsigned char>(b[1]) << 8);
}

WavHeader Fail(std::string why) {
    return {std::nullopt, std::move(why), {}};
}

// Bytes left in the stream from where it stands.
std::uint64_t Remaining(std::istream& in) {
    // The position is put back after measuring; a stream that has already failed reports -1 for
    // both ends and so counts as 0 bytes.
    const auto here = in.tellg();
    in.seekg(0, std::ios::end);
    const auto end = in.tellg();
    in.seekg(here);
    return end > here ? static_cast<std::uint64_t>(end - here) : 0;
}

}  // namespace

WavHeader ReadWavHeader(std::istream& in) {
    std::array<char, 12> riff{};
    if (!ReadBytes(in, riff.data(), riff.size()))
        return Fail("too short for a RIFF header");
    if (std::string_view(riff.data(), 4) != "RIFF" ||
        std::string_view(riff.data() + 8, 4) != "WAVE")
        return Fail("not a RIFF WAVE file");

    std::optional<WavInfo> format;
    int blockAlign = 0;
    for (;;) {
        std::array<char, 8> chunk{};
        if (!ReadBytes(in, chunk.data(), chunk.size()))
            return Fail(format ? "no data chunk" : "no fmt chunk");
        const std::string_view id(chunk.data(), 4);
        const std::uint32_t size = Little32(chunk.data() + 4);
        if (id == "fmt ") {
            if (size < 16)
                return Fail("fmt chunk too short");
            // The fields we need sit in the first 26 bytes; anything after them is skipped.
            const std::uint32_t kept = std::min<std::uint32_t>(size, 64);
            // Holding at most 64 bytes keeps a huge stated size from causing an equally huge
            // allocation.
            std::string body(kept, '\0');
            if (!ReadBytes(in, body.data(), kept))
                return Fail("fmt chunk cut short");
            in.seekg(static_cast<std::streamoff>(size - kept), std::ios::cur);
            std::uint16_t encoding = Little16(body.data());
            if (encoding == kExtensible && kept >= 26)
                encoding = Little16(body.data() + 24);  // the sub-format
            if (encoding != kPcm)
                return Fail("not PCM (format " + std::to_string(encoding) + ")");
            WavInfo info;
            info.channels = Little16(body.data() + 2);
            info.sampleRate = static_cast<int>(Little32(body.data() + 4));
            blockAlign = Little16(body.data() + 12);
            info.bitsPerSample = Little16(body.data() + 14);
            // A rate above the int range turns negative in the cast and is refused here too; a
            // zero blockAlign would divide by zero at the data chunk.
            if (info.channels == 0 || info.sampleRate <= 0 || blockAlign == 0)
                return Fail("fmt chunk has zeros");
            format = info;
            if (size & 1u)
                in.seekg(1, std::ios::cur);
        } else if (id == "data") {
            if (!format)
                return Fail("data chunk before the fmt chunk");
            const std::uint64_t there = Remaining(in);
            const std::uint64_t bytes = std::min<std::uint64_t>(size, there);
            // With 1000 bytes stated, 600 there and a blockAlign of 4, this gives 150 frames; a
            // partial last frame is dropped.
            format->frames = bytes / static_cast<std::uint64_t>(blockAlign);
            std::string shortfall;
            if (size > there)
                shortfall = "is cut short: its data chunk states " + std::to_string(size) +
                            " bytes and " + std::to_string(there) + " are there";
            if (format->frames == 0)
                shortfall += std::string(shortfall.empty() ? "" : ", and it ") +
                             "holds no whole sample of sound";
            return {format, {}, shortfall};
        } else {
            // Chunks are padded to an even length.
            in.seekg(static_cast<std::streamoff>(size) + (size & 1u), std::ios::cur);
            if (!in)
                return Fail(format ? "no data chunk" : "no fmt chunk");
        }
    }
}

WavHeader ReadWavFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Fail("cannot open the file");
    return ReadWavHeader(in);
}

}  // namespace engine
