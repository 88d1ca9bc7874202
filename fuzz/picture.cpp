// A picture file named .png: decoded within the size limit or refused, never more memory than
// the limit allows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/PngDecoder.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Texture picture;
    std::string fault;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (engine::DecodePng(bytes, picture, fault)) {
        fuzz::Require(picture.width > 0 && picture.width <= engine::kMaxPictureSide &&
                          picture.height > 0 && picture.height <= engine::kMaxPictureSide,
                      "a decoded picture is within the limit");
        fuzz::Require(
            picture.rgba.size() == static_cast<std::size_t>(picture.width) * picture.height * 4,
            "a decoded picture has all its pixels");
    } else {
        fuzz::Require(!fault.empty(), "a refused picture says why");
    }
    return 0;
}
