#pragma once
// The UI's font: one CJK font file baked by Dear ImGui into an atlas of the glyphs in use, at
// the pixel sizes in use. Sizes come from a ladder a little apart, and text is drawn from the
// nearest baked size at or above the one it needs, so it stays crisp at any window size
// without baking every size. A glyph or size not yet in the atlas is noted while a frame is
// laid out and baked before the next frame starts (start-up bakes what the content uses).
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frontend/Gl.h"

struct ImFont;

namespace engine::frontend {

class FontAtlas {
  public:
    FontAtlas() = default;
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;
    ~FontAtlas();

    // Reads the font file (a .ttf, or the first face of a .ttc); false and why when it cannot.
    bool Load(const std::filesystem::path& file, std::string& error);
    bool loaded() const { return !fontData_.empty(); }

    // Glyphs to bake from the start (UTF-8).
    void AddGlyphs(std::string_view text);

    struct Choice {
        ImFont* font = nullptr;  // none until the size is baked
        float size = 0.0f;       // the pixel size to draw at with it
    };
    // The font to draw text of this pixel size with; notes any glyph or size still missing.
    Choice Use(std::string_view text, float pixels);

    // Bakes the atlas again when something was missing; call it outside an ImGui frame.
    // True when it baked.
    bool BakeIfNeeded();
    std::size_t glyphCount() const { return glyphs_.size(); }
    GLuint texture() const { return texture_; }

    // The rung of the size ladder used for a pixel size.
    static int SizeFor(float pixels);

  private:
    std::vector<unsigned char> fontData_;
    std::set<std::uint32_t> glyphs_;
    std::set<int> sizes_;
    std::map<int, ImFont*> baked_;
    std::vector<unsigned short> ranges_;  // ImWchar pairs, alive while the atlas needs them
    bool dirty_ = true;
    GLuint texture_ = 0;
};

// The code points of a UTF-8 text; malformed bytes are skipped.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

}  // namespace engine::frontend
