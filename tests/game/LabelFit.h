#pragma once
// Whether a text fits where the desktop draws it: measured with the desktop's font, broken into
// lines as the desktop breaks them, placed as the desktop places them. A text fits when no word
// is cut, its lines fit in its rectangle's height, and it keeps a quarter of its size clear of
// every picture (an icon or a badge) other than a backdrop it lies wholly on or one hidden under
// an opaque window of its own.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stb/stb_truetype.h>

#include "engine/frontend/UiLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "tests/game/ScreenTexts.h"

namespace testsupport {

class FontMetrics {
  public:
    // The first face of a .ttc, or the font of a .ttf; loaded() tells whether it read.
    explicit FontMetrics(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const auto* bytes = reinterpret_cast<const unsigned char*>(data_.data());
        const int offset = data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes, 0);
        loaded_ = offset >= 0 && stbtt_InitFont(&info_, bytes, offset) != 0;
        if (loaded_) {
            int ascent = 0, descent = 0, gap = 0;
            stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
            unitsPerPixel_ = static_cast<float>(ascent - descent);
        }
    }
    bool loaded() const { return loaded_; }

    // The pen advance of a character at a pixel size (a size is its line height, as the
    // desktop's font library takes it).
    float Advance(std::uint32_t c, float pixels) const {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info_, static_cast<int>(c), &advance, &bearing);
        return static_cast<float>(advance) * pixels / unitsPerPixel_;
    }

  private:
    std::string data_;
    stbtt_fontinfo info_{};
    float unitsPerPixel_ = 1.0f;
    bool loaded_ = false;
};

inline bool Overlap(const engine::UiRectangle& a, const engine::UiRectangle& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// The picture holds the whole text: a backdrop (a window, a full-screen glow), not a neighbour.
inline bool Holds(const engine::UiRectangle& outer, const engine::UiRectangle& inner) {
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y &&
           inner.max().x <= outer.max().x && inner.max().y <= outer.max().y;
}

inline bool IsAncestorOf(const engine::GameObject& maybe, const engine::GameObject& object) {
    for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (&t->gameObject() == &maybe)
            return true;
    }
    return false;
}

// The pixel size a text is drawn at on this screen.
inline float PixelsOf(const engine::Text& widget, const engine::ScreenState& screen) {
    return static_cast<float>(widget.fontSize) * engine::CanvasScaleOf(widget.gameObject(), screen);
}

// A text broken into lines as the desktop breaks them, and where each line's glyphs sit on the
// screen (y up): the block by the alignment's row, each line by its column.
struct DrawnText {
    std::vector<engine::frontend::TextSpan> lines;
    std::vector<engine::UiRectangle> boxes;  // one a line, as wide as its glyphs, a size high
};

inline DrawnText LayOut(const ShownText& shown, const FontMetrics& font,
                        const engine::ScreenState& screen) {
    const engine::Text& widget = *shown.widget;
    const float pixels = PixelsOf(widget, screen);
    const engine::UiRectangle box = widget.ScreenRect();
    const auto advance = [&](std::uint32_t c) { return font.Advance(c, pixels); };
    const std::string& text = shown.text;
    DrawnText drawn;
    drawn.lines = engine::frontend::WrapLines(text, std::max(box.size.x, pixels), advance);
    const float lineHeight = pixels * engine::frontend::kTextLineSpacing;
    const float block = lineHeight * static_cast<float>(drawn.lines.size());
    const int row = static_cast<int>(widget.alignment) / 3;     // 0 upper, 1 middle, 2 lower
    const int column = static_cast<int>(widget.alignment) % 3;  // 0 left, 1 centre, 2 right
    float top = row == 0   ? box.max().y
                : row == 1 ? box.center().y + block * 0.5f
                           : box.min.y + block;
    for (const auto& line : drawn.lines) {
        float width = 0.0f;
        for (const std::uint32_t c :
             engine::DecodeUtf8(std::string_view(text).substr(line.begin, line.end - line.begin)))
            width += advance(c);
        const float left = column == 0   ? box.min.x
                           : column == 1 ? box.center().x - width * 0.5f
                                         : box.max().x - width;
        drawn.boxes.push_back(
            {{left, top - lineHeight + (lineHeight - pixels) * 0.5f}, {width, pixels}});
        top -= lineHeight;
    }
    return drawn;
}

// What is wrong with how a shown text sits; "" when it fits.
inline std::string FitFault(const ShownText& shown, const FontMetrics& font,
                            const engine::ScreenState& screen) {
    const engine::Text& widget = *shown.widget;
    const float pixels = PixelsOf(widget, screen);
    const engine::UiRectangle box = widget.ScreenRect();
    const std::string& text = shown.text;
    const DrawnText drawn = LayOut(shown, font, screen);
    const auto& lines = drawn.lines;

    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t at = lines[i].begin;
        const bool brokenInAWord = at == lines[i - 1].end && at > 0 && at < text.size() &&
                                   text[at] != '\n' && text[at - 1] != '\n' &&
                                   static_cast<unsigned char>(text[at]) < 0x80 &&
                                   static_cast<unsigned char>(text[at - 1]) < 0x80;
        if (brokenInAWord)
            return "a word is cut at \"" + text.substr(lines[i - 1].begin, at) + "|\"";
    }
    const float lineHeight = pixels * engine::frontend::kTextLineSpacing;
    const float block = lineHeight * static_cast<float>(lines.size());
    // A line's glyphs sit inside its advance, so a little of the spacing may overhang.
    if (block > box.size.y + (lineHeight - pixels) + 0.5f)
        return std::to_string(lines.size()) + " lines do not fit its height";

    const auto graphics = engine::Ui::DrawnGraphics();  // bottom first
    for (const engine::UiRectangle& line : drawn.boxes) {
        const float clearance = pixels * 0.25f;
        const engine::UiRectangle cleared{line.min - glm::vec2(clearance, 0.0f),
                                          line.size + glm::vec2(2.0f * clearance, 0.0f)};
        // Pictures drawn before an opaque window of the text's that holds the line lie under it.
        std::size_t hiddenBelow = 0;
        for (std::size_t i = 0; i < graphics.size(); ++i) {
            const auto window = engine::DynamicRef<engine::Image>(graphics[i]);
            if (window && window->color.a >= 1.0f &&
                IsAncestorOf(window->gameObject(), widget.gameObject()) &&
                Holds(window->ScreenRect(), cleared))
                hiddenBelow = i;
        }
        for (std::size_t i = hiddenBelow; i < graphics.size(); ++i) {
            const auto image = engine::DynamicRef<engine::Image>(graphics[i]);
            if (!image || !image->activeSprite() || image->color.a <= 0.0f ||
                IsAncestorOf(image->gameObject(), widget.gameObject()))
                continue;
            if (Overlap(cleared, image->ScreenRect()) && !Holds(image->ScreenRect(), cleared))
                return "runs into the picture " + PathOf(image->gameObject());
        }
    }
    return "";
}

}  // namespace testsupport
