#include "engine/PngDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// The most one allocation of the decoder may take while it decodes one picture. A file
// states its chunks' lengths and holds a compressed stream: without a bound either could ask
// for gigabytes from a few hundred bytes.
thread_local std::size_t allocationLimit = std::numeric_limits<std::size_t>::max();

void* LimitedMalloc(std::size_t bytes) {
    return bytes > allocationLimit ? nullptr : std::malloc(bytes);
}
void* LimitedRealloc(void* block, std::size_t bytes) {
    return bytes > allocationLimit ? nullptr : std::realloc(block, bytes);
}

}  // namespace

// stb_image, compiled here for PNG alone: no other format can be guessed from a file's bytes.
#define STBI_MALLOC(bytes) LimitedMalloc(bytes)
#define STBI_REALLOC(block, bytes) LimitedRealloc(block, bytes)
#define STBI_FREE(block) std::free(block)
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

bool DecodePng(std::string_view bytes, Texture& picture, std::string& fault) {
    static constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
    if (bytes.substr(0, kSignature.size()) != kSignature) {
        fault = "not a PNG picture";
        return false;
    }
    // The size is read here first: the decoder refuses a side over 2^24 without saying why.
    if (bytes.size() >= 24 && bytes.substr(12, 4) == "IHDR") {
        const auto big32 = [&](std::size_t at) {
            std::uint32_t value = 0;
            for (std::size_t i = 0; i < 4; ++i)
                value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
            return value;
        };
        const std::uint32_t statedWidth = big32(16), statedHeight = big32(20);
        constexpr auto kSide = static_cast<std::uint32_t>(kMaxPictureSide);
        if (statedWidth > kSide || statedHeight > kSide) {
            fault = "picture of " + std::to_string(statedWidth) + "x" +
                    std::to_string(statedHeight) + " is larger than " +
                    std::to_string(kMaxPictureSide) + "x" + std::to_string(kMaxPictureSide);
            return false;
        }
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        fault = std::string("not a readable picture (") + stbi_failure_reason() + ")";
        return false;
    }
    // Refused from the header alone: the size a file states is what decoding would take.
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        fault = "picture of " + std::to_string(width) + "x" + std::to_string(height) +
                " is larger than " + std::to_string(kMaxPictureSide) + "x" +
                std::to_string(kMaxPictureSide);
        return false;
    }
    // The largest block a true picture of this size needs: its rows unfiltered at 16 bits a
    // channel, twice over for the decoder's growing buffers, and a little for its tables.
    const std::size_t rows = static_cast<std::size_t>(width) * 8 + 1;
    allocationLimit = 2 * rows * static_cast<std::size_t>(height) + (1u << 20);
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    allocationLimit = std::numeric_limits<std::size_t>::max();
    if (!pixels) {
        const std::string_view reason = stbi_failure_reason();
        fault = reason == "outofmem" ? "holds more data than a picture of its stated size"
                                     : "not a readable picture (" + std::string(reason) + ")";
        return false;
    }
    picture.width = width;
    picture.height = height;
    picture.rgba = PixelBytes(pixels, static_cast<std::size_t>(width) * height * 4, std::free);
    return true;
}

}  // namespace engine
