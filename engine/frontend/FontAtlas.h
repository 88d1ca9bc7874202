#pragma once
// The UI's font: one CJK font file baked by Dear ImGui into an atlas of the glyphs in use, at
// the pixel sizes in use. Sizes come from a ladder a little apart, and text is drawn from the
// nearest baked size at or above the one it needs, so it stays crisp at any window size
// without baking every size. Text sizes get every glyph of the content and the game's texts
// (start-up bakes those); display sizes (titles, big buttons) only the glyphs drawn at them,
// which keeps the atlas small. A glyph or size not yet in the atlas is noted while a frame is
// laid out and baked before that frame is drawn. The font file is mapped, not read, so only
// the parts of it in use take memory.
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Utf8.h"
#include "engine/frontend/Gl.h"

struct ImFont;

namespace engine::frontend {

class FontAtlas {
  public:
    FontAtlas() = default;
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;
    ~FontAtlas();

    // ImGui copies a font's bytes for every size unless the atlas owns them; these allocator
    // functions let it own the one mapped file without ever freeing it. Set them (with this
    // atlas as the user data) before the ImGui context is made.
    static void* Allocate(std::size_t size, void* atlas);
    static void Free(void* pointer, void* atlas);

    // Maps the font file (a .ttf, or the first face of a .ttc); false and why when it cannot.
    bool Load(const std::filesystem::path& file, std::string& error);
    bool loaded() const { return fontData_ != nullptr; }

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
    static void AddRanges(const std::set<std::uint32_t>& glyphs,
                          std::vector<unsigned short>& ranges);

    void* fontData_ = nullptr;  // the mapped file
    std::size_t fontSize_ = 0;
    std::set<std::uint32_t> glyphs_;                        // for every size
    std::map<int, std::set<std::uint32_t>> displayGlyphs_;  // by display size, the ones drawn
    std::set<int> sizes_;
    std::map<int, ImFont*> baked_;
    std::map<int, std::vector<unsigned short>> ranges_;  // ImWchar pairs, kept for the atlas
    bool dirty_ = true;
    GLuint texture_ = 0;
};

using engine::DecodeUtf8;

}  // namespace engine::frontend
