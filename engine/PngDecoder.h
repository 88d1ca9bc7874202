#pragma once
// Decoding the PNG pictures of the resource store: PNG only, at most kMaxPictureSide pixels a
// side, refused from the header before any pixel is decoded.
#include <string>
#include <string_view>

#include "engine/Asset.h"

namespace engine {

inline constexpr int kMaxPictureSide = 4096;

// Fills the picture with 8-bit RGBA rows from the top; false with the fault when the bytes are
// not a PNG within the limit.
bool DecodePng(std::string_view bytes, Texture& picture, std::string& fault);

}  // namespace engine
