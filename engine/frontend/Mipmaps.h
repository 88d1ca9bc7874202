#pragma once
// The smaller levels of a picture for minified drawing, worked out on the CPU: each level
// averages two by two texels of the one above (an odd last row or column is taken twice), down
// to one texel. The software renderer's own mipmap making draws every level with a blit shader
// it first has to compile, which costs a tenth of a second the first time a picture shows.
#include <cstdint>
#include <vector>

namespace engine::frontend {

struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Levels 1 and down of an RGBA picture of the given size (level 0 is the picture itself).
std::vector<MipLevel> SmallerLevels(const std::uint8_t* rgba, int width, int height);

}  // namespace engine::frontend
