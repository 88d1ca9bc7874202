/*
 * Builds the mipmap chain in a loop where each finished level becomes the source of the next,
 * halving both sides until they reach one texel.
 */
#include "engine/frontend/Mipmaps.h"

#include <algorithm>
#include <cstddef>

namespace engine::frontend {

std::vector<MipLevel> SmallerLevels(const std::uint8_t* rgba, int width, int height) {
    std::vector<MipLevel> levels;
    const std::uint8_t* above = rgba;
    int aboveWidth = width, aboveHeight = height;
    // A 5 by 3 picture gives 2 by 1, then 1 by 1. A null or 1 by 1 picture gives no levels.
    while (above && (aboveWidth > 1 || aboveHeight > 1)) {
        MipLevel level;
        level.width = std::max(1, aboveWidth / 2);
        level.height = std::max(1, aboveHeight / 2);
        level.rgba.resize(static_cast<std::size_t>(level.width) * level.height * 4);
        // Clamping keeps reads inside once a side is down to one texel: in a 4 by 1 level, row 1
        // reads row 0 again.
        const auto at = [&](int x, int y, int channel) -> int {
            x = std::min(x, aboveWidth - 1);
            y = std::min(y, aboveHeight - 1);
            return above[(static_cast<std::size_t>(y) * aboveWidth + x) * 4 + channel];
        };
        for (int y = 0; y < level.height; ++y) {
            for (int x = 0; x < level.width; ++x) {
                for (int channel = 0; channel < 4; ++channel) {
                    const int sum = at(2 * x, 2 * y, channel) + at(2 * x + 1, 2 * y, channel) +
                                    at(2 * x, 2 * y + 1, channel) +
                                    at(2 * x + 1, 2 * y + 1, channel);
                    // Adding 2 rounds to nearest: a sum of 10 gives 3, and the largest, 1020,
                    // still gives 255.
                    level.rgba[(static_cast<std::size_t>(y) * level.width + x) * 4 + channel] =
                        static_cast<std::uint8_t>((sum + 2) / 4);
                }
            }
        }
        levels.push_back(std::move(level));
        // Taken from the stored level, since the local one has been moved from and ends with this
        // pass.
        above = levels.back().rgba.data();
        aboveWidth = levels.back().width;
        aboveHeight = levels.back().height;
    }
    return levels;
}

}  // namespace engine::frontend
