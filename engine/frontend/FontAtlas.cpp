#include "engine/frontend/FontAtlas.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <imgui.h>

namespace engine::frontend {

namespace {

// About 15 % apart: drawing from the next rung up shrinks a glyph by at most that much.
constexpr std::array kSizeLadder{10, 12, 14, 16, 18, 20, 23, 26,  30,  34, 39,
                                 44, 50, 57, 65, 74, 84, 96, 110, 126, 144};

// ImGui stores glyphs as 16-bit code points; others cannot be baked.
constexpr std::uint32_t kLargestGlyph = 0xFFFF;
// From this pixel size on, a size holds only the glyphs drawn at it.
constexpr int kDisplaySize = 39;

}  // namespace

void* FontAtlas::Allocate(std::size_t size, void*) {
    return std::malloc(size);
}

// Clearing the ImGui atlas hands the font pointer here for each baked size, since every one claims
// to own it; the comparison with fontData_ keeps a mapped address away from std::free.
void FontAtlas::Free(void* pointer, void* atlas) {
    const auto* self = static_cast<const FontAtlas*>(atlas);
    if (self && pointer && pointer == self->fontData_)
        return;  // the mapped font: unmapped by the atlas itself
    std::free(pointer);
}

FontAtlas::~FontAtlas() {
    if (texture_)
        glDeleteTextures(1, &texture_);
    if (fontData_)
        munmap(fontData_, fontSize_);
}

bool FontAtlas::Load(const std::filesystem::path& file, std::string& error) {
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (descriptor < 0 || fstat(descriptor, &status) != 0 || status.st_size <= 0) {
        if (descriptor >= 0)
            close(descriptor);
        error = "cannot read the font " + file.string();
        return false;
    }
    void* data = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE,
                      descriptor, 0);
    close(descriptor);
    if (data == MAP_FAILED) {
        error = "cannot map the font " + file.string();
        return false;
    }
    fontData_ = data;
    fontSize_ = static_cast<std::size_t>(status.st_size);
    for (std::uint32_t c = 0x20; c < 0x7F; ++c)
        glyphs_.insert(c);
    glyphs_.insert(0xFFFD);  // shown for anything the font lacks
    dirty_ = true;
    return true;
}

void FontAtlas::AddGlyphs(std::string_view text) {
    for (const std::uint32_t point : DecodeUtf8(text)) {
        if (point >= 0x20 && point <= kLargestGlyph && glyphs_.insert(point).second)
            dirty_ = true;
    }
}

int FontAtlas::SizeFor(float pixels) {
    // The 0.01 absorbs rounding noise: 16.005 still takes rung 16 rather than 18, while 40 goes up
    // to 44. Anything larger than 144 gets the 144 rung and is enlarged when drawn.
    const auto rung = std::find_if(kSizeLadder.begin(), kSizeLadder.end(), [&](int size) {
        return static_cast<float>(size) >= pixels - 0.01f;
    });
    return rung == kSizeLadder.end() ? kSizeLadder.back() : *rung;
}

FontAtlas::Choice FontAtlas::Use(std::string_view text, float pixels) {
    const int size = SizeFor(pixels);
    if (size < kDisplaySize) {
        AddGlyphs(text);
    } else {
        auto& glyphs = displayGlyphs_[size];
        for (const std::uint32_t point : DecodeUtf8(text)) {
            // ASCII is left out because BakeIfNeeded adds it to every display size; noting it here
            // would only force a needless rebake.
            if (point >= 0x7F && point <= kLargestGlyph && glyphs.insert(point).second)
                dirty_ = true;
        }
    }
    if (sizes_.insert(size).second)
        dirty_ = true;
    const auto found = baked_.find(size);
    if (found == baked_.end())
        return {};
    return {found->second, pixels};
}

// Turns the ordered set into inclusive first and last pairs: 0x20, 0x21, 0x22, 0x4E00 gives 0x20,
// 0x22, 0x4E00, 0x4E00. The casts lose nothing because code points above 0xFFFF are filtered out
// before they reach a set. The caller appends the closing zero.
void FontAtlas::AddRanges(const std::set<std::uint32_t>& glyphs,
                          std::vector<unsigned short>& ranges) {
    for (auto it = glyphs.begin(); it != glyphs.end();) {
        // Runs of consecutive code points make one range each.
        const std::uint32_t first = *it;
        std::uint32_t last = first;
        for (++it; it != glyphs.end() && *it == last + 1; ++it)
            last = *it;
        ranges.push_back(static_cast<unsigned short>(first));
        ranges.push_back(static_cast<unsigned short>(last));
    }
}

bool FontAtlas::BakeIfNeeded() {
    if (!dirty_)
        return false;
    dirty_ = false;
    if (sizes_.empty())
        sizes_.insert(SizeFor(16.0f));

    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    atlas.Flags |= ImFontAtlasFlags_NoMouseCursors;
    baked_.clear();
    ranges_.clear();
    for (const int size : sizes_) {
        // Display sizes: ASCII and what was drawn at them; text sizes: every known glyph.
        std::vector<unsigned short>& ranges = ranges_[size];
        if (size < kDisplaySize) {
            AddRanges(glyphs_, ranges);
        } else {
            std::set<std::uint32_t> glyphs(displayGlyphs_[size]);
            for (std::uint32_t c = 0x20; c < 0x7F; ++c)
                glyphs.insert(c);
            glyphs.insert(0xFFFD);
            AddRanges(glyphs, ranges);
        }
        ranges.push_back(0);
        ImFontConfig config;
        config.FontDataOwnedByAtlas = true;  // so it is not copied; see Free
        config.OversampleH = 1;
        config.OversampleV = 1;
        config.PixelSnapH = true;
        config.FontNo = 0;
        if (!fontData_) {
            // Without the font file, ImGui's own small Latin font at least shows the numbers.
            config.SizePixels = static_cast<float>(size);
            baked_[size] = atlas.AddFontDefault(&config);
            continue;
        }
        baked_[size] = atlas.AddFontFromMemoryTTF(fontData_, static_cast<int>(fontSize_),
                                                  static_cast<float>(size), &config, ranges.data());
    }
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);

    if (!texture_)
        glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // One channel of coverage, read as white with that alpha: luminance 1 beside it. (A red
    // texture with a swizzle would need less memory, but WebGL 2 has no texture swizzle.)
    std::vector<unsigned char> whiteWithAlpha(static_cast<std::size_t>(width) *
                                              static_cast<std::size_t>(height) * 2);
    for (std::size_t i = 0; i * 2 < whiteWithAlpha.size(); ++i) {
        whiteWithAlpha[i * 2] = 255;
        whiteWithAlpha[i * 2 + 1] = pixels[i];
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, width, height, 0, GL_LUMINANCE_ALPHA,
                 GL_UNSIGNED_BYTE, whiteWithAlpha.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture_)));
    atlas.ClearTexData();
    return true;
}

}  // namespace engine::frontend
