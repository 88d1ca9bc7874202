#pragma once
// Draws the engine's UI widgets with Dear ImGui as the 2D drawing and font layer: every drawn
// widget bottom first, images (with their fill) and texts (wrapped in their rectangles and
// aligned by their anchor), buttons tinted while pressed, hovered or not interactable.
// No ImGui windows: everything goes on the background draw list.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Runtime.h"
#include "engine/frontend/FontAtlas.h"
#include "engine/frontend/GpuTextures.h"

struct ImDrawList;

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace engine::frontend {

class UiPainter {
  public:
    UiPainter() = default;
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;
    ~UiPainter();

    // Needs the GL context current; the font may be missing (then only Latin text shows).
    bool Init(const std::filesystem::path& fontFile, std::string_view startGlyphs,
              std::string& warning);
    // Draws the runtime's UI over what is on screen, then the overlay line and the notice when
    // they are not empty.
    void Draw(Runtime& runtime, glm::ivec2 screen, float deltaTime, std::string_view overlay,
              std::string_view notice, GpuTextures& textures);
    const FontAtlas& fonts() const { return fonts_; }

  private:
    // A widget to draw this frame, where and in which colour.
    struct Widget {
        const Text* text = nullptr;
        const Image* image = nullptr;
        glm::vec4 box{0.0f};  // left, top, right, bottom in ImGui's frame (y down)
        glm::vec4 color{1.0f};
        float pixels = 0.0f;  // a text's size on screen
    };
    void Collect(Runtime& runtime, glm::ivec2 screen);
    void PaintImage(ImDrawList& list, const Image& image, glm::vec4 box, unsigned color,
                    GpuTextures& textures);
    // With no list it only notes the glyphs and size the text needs.
    void PaintText(ImDrawList* list, std::string_view text, float pixels, int alignment,
                   glm::vec4 box, unsigned color);

    std::vector<Widget> widgets_;
    FontAtlas fonts_;
    bool initialised_ = false;
};

}  // namespace engine::frontend
