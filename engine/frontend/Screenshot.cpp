/*
 * Copies the default framebuffer into memory, turns the rows over, makes each pixel opaque and
 * hands the result to stb as an RGBA PNG. A false return comes with its reason in `error`; on
 * success `error` is left as it was.
 */
#include "engine/frontend/Screenshot.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/frontend/Gl.h"

namespace engine::frontend {

bool WriteScreenshot(const std::filesystem::path& file, glm::ivec2 size, std::string& error) {
    if (size.x <= 0 || size.y <= 0) {
        error = "the window has no pixels";
        return false;
    }
    const auto width = static_cast<std::size_t>(size.x);
    const auto height = static_cast<std::size_t>(size.y);
    std::vector<std::uint8_t> pixels(width * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The read binding and this alignment stay set after the return.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL counts rows from the bottom, pictures from the top; and the window is opaque.
    const std::size_t stride = width * 4;
    // Height is at least 1 here, so `height - 1` cannot wrap. Of 5 rows, 0 and 4 then 1 and 3
    // trade places; row 2 stays.
    for (std::size_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * stride),
                         pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * stride),
                         pixels.begin() + static_cast<std::ptrdiff_t>(bottom * stride));
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    if (file.has_parent_path()) {
        // A folder that cannot be made is reported by the failing write below.
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    if (!stbi_write_png(file.string().c_str(), size.x, size.y, 4, pixels.data(),
                        static_cast<int>(stride))) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace engine::frontend
