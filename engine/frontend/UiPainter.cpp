/*
 * Paints the UI in immediate mode with Dear ImGui, on its background draw list and over whatever
 * the framebuffer already holds. Each Draw first collects the visible graphics into a flat list of
 * widgets, with boxes already flipped to y down and tints applied. It then passes over the texts
 * twice: once without a draw list, so the font atlas learns the glyphs and sizes it needs, and
 * once for real after baking. The overlay and notice bars come last and so lie on top. Init must
 * have succeeded before Draw, since both the ImGui context and its OpenGL back-end are made there.
 */
#include "engine/frontend/UiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

#include <imgui.h>

#include "engine/GameObject.h"
#include "engine/Utf8.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/Ui.h"

#include "backends/imgui_impl_opengl3.h"
#include "engine/frontend/UiLayout.h"

namespace engine::frontend {

namespace {

// The tints a button gives its target graphic, as game engines' buttons usually do.
constexpr float kPressedTint = 0.78f;
constexpr float kHoveredTint = 0.92f;
constexpr glm::vec4 kDisabledTint(0.78f, 0.78f, 0.78f, 0.5f);
constexpr float kOverlayPixels = 16.0f;
constexpr float kNoticePixels = 18.0f;

ImU32 Pack(glm::vec4 color) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, color.a));
}

// Widened to pointer size first, because ImTextureID is cast to here as a pointer while a GL name
// has 32 bits.
ImTextureID TextureId(GLuint texture) {
    return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture));
}

// The states are tried in order of precedence: disabled beats pressed, and pressed beats hovered.
// Only the button's target graphic is tinted, so a label that leads to the same button keeps its
// own colour. The result is a factor: white leaves the colour unchanged.
glm::vec4 ButtonTint(const Graphic& graphic, const UiService& ui, const Ref<Button>& hovered) {
    const Ref<Button> button = UiService::ButtonFor(Ref<Graphic>(const_cast<Graphic*>(&graphic)));
    if (!button || button->targetGraphic.TryGet() != &graphic)
        return glm::vec4(1.0f);
    if (!button->interactable)
        return kDisabledTint;
    if (ui.pressedButton() == button)
        return glm::vec4(glm::vec3(kPressedTint), 1.0f);
    if (hovered == button)
        return glm::vec4(glm::vec3(kHoveredTint), 1.0f);
    return glm::vec4(1.0f);
}

}  // namespace

// ImGui frees its memory through fonts_, which still exists here because members are destroyed
// only after this body. The back-end goes before the context it lives in.
UiPainter::~UiPainter() {
    if (initialised_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext();
    }
}

// False means the back-end did not start, and the context is already gone again. A font that fails
// to load only fills the warning, and the result is still true.
bool UiPainter::Init(const std::filesystem::path& fontFile, std::string_view startGlyphs,
                     std::string& warning) {
    IMGUI_CHECKVERSION();
    // Set before the context exists, so that everything the context allocates is also released by
    // the same pair of functions.
    ImGui::SetAllocatorFunctions(&FontAtlas::Allocate, &FontAtlas::Free, &fonts_);
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no window layouts to keep
    io.LogFilename = nullptr;
    if (!ImGui_ImplOpenGL3_Init("#version 300 es")) {
        ImGui::DestroyContext();
        warning = "Dear ImGui's OpenGL ES 3 back-end did not start";
        return false;
    }
    initialised_ = true;
    // The back-end makes its shader and a texture of ImGui's built-in font; the font texture
    // is ours instead, so its copy goes at once.
    fonts_.BakeIfNeeded();
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    if (!fonts_.Load(fontFile, warning))
        warning += "; texts show in ImGui's built-in Latin font";
    fonts_.AddGlyphs(startGlyphs);
    fonts_.Use("", 16.0f);
    fonts_.BakeIfNeeded();
    return true;
}

void UiPainter::Draw(Runtime& runtime, glm::ivec2 screen, float deltaTime, std::string_view overlay,
                     std::string_view notice, GpuTextures& textures) {
    Collect(runtime, screen);
    // Lay the texts out first, so glyphs and sizes new this frame are baked before it is drawn.
    for (const Widget& widget : widgets_) {
        // With a null list PaintText stops after asking for the font, so the alignment, box and
        // colour passed here do not matter.
        if (widget.text)
            PaintText(nullptr, widget.text->text, widget.pixels, 0, widget.box, 0);
    }
    if (!overlay.empty())
        PaintText(nullptr, overlay, kOverlayPixels, 0, glm::vec4(0.0f), 0);
    if (!notice.empty())
        PaintText(nullptr, notice, kNoticePixels, 0, glm::vec4(0.0f), 0);
    fonts_.BakeIfNeeded();

    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(screen.x), static_cast<float>(screen.y));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    // ImGui asserts that the time step is above zero, so a paused or first frame counts as a
    // sixtieth of a second.
    io.DeltaTime = deltaTime > 0.0f ? deltaTime : 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    // List order is paint order: later widgets cover earlier ones.
    for (const Widget& widget : widgets_) {
        if (widget.text) {
            PaintText(&list, widget.text->text, widget.pixels,
                      static_cast<int>(widget.text->alignment), widget.box, Pack(widget.color));
        } else if (widget.image && widget.color.a > 0.0f) {
            PaintImage(list, *widget.image, widget.box, Pack(widget.color), textures);
        }
    }
    if (!overlay.empty()) {
        // Bottom centre, where the game's HUD leaves room.
        const float width = static_cast<float>(screen.x);
        const float height = static_cast<float>(screen.y);
        // At most 640 pixels wide and clipped to the screen: 80 to 720 on a screen 800 wide, 0 to
        // 500 on one 500 wide.
        const glm::vec4 bar(std::max(0.0f, width * 0.5f - 320.0f), height - 30.0f,
                            std::min(width, width * 0.5f + 320.0f), height - 4.0f);
        list.AddRectFilled(ImVec2(bar.x, bar.y), ImVec2(bar.z, bar.w), IM_COL32(0, 0, 0, 160));
        PaintText(&list, overlay, kOverlayPixels, static_cast<int>(TextAnchor::MiddleCenter), bar,
                  IM_COL32(255, 255, 160, 255));
    }
    if (!notice.empty()) {
        // Top centre, over the game.
        const float width = static_cast<float>(screen.x);
        const glm::vec4 bar(std::max(0.0f, width * 0.5f - 320.0f), 8.0f,
                            std::min(width, width * 0.5f + 320.0f), 44.0f);
        list.AddRectFilled(ImVec2(bar.x, bar.y), ImVec2(bar.z, bar.w), IM_COL32(90, 20, 20, 220),
                           6.0f);
        PaintText(&list, notice, kNoticePixels, static_cast<int>(TextAnchor::MiddleCenter), bar,
                  IM_COL32(255, 255, 255, 255));
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    widgets_.clear();  // they are the engine's; held only while drawing
}

void UiPainter::Collect(Runtime& runtime, glm::ivec2 screen) {
    widgets_.clear();
    const UiService* ui = runtime.FindService<UiService>();
    if (!ui)
        return;
    const InputService* input = runtime.FindService<InputService>();
    // Found once per frame and compared with each graphic's button; without an input service
    // nothing counts as hovered.
    const Ref<Button> hovered =
        input ? UiService::ButtonFor(ui->HitTest(input->pointerPosition())) : Ref<Button>();
    const float height = static_cast<float>(screen.y);
    for (const Ref<Graphic>& ref : ui->DrawnGraphics()) {
        const Graphic* graphic = ref.TryGet();
        if (!graphic)
            continue;
        Widget widget;
        widget.text = dynamic_cast<const Text*>(graphic);
        widget.image = widget.text ? nullptr : dynamic_cast<const Image*>(graphic);
        if (widget.text && (widget.text->text.empty() || widget.text->fontSize <= 0))
            continue;
        if (!widget.text && !widget.image)
            continue;
        // For example, on a screen 720 high a rectangle from y 100 to 150 becomes a box from 570
        // to 620.
        const UiRectangle rect = graphic->ScreenRect();
        // ImGui's frame: origin top-left, y down.
        widget.box =
            glm::vec4(rect.min.x, height - rect.max().y, rect.max().x, height - rect.min.y);
        widget.color = graphic->color * ButtonTint(*graphic, *ui, hovered);
        if (widget.text)
            widget.pixels = static_cast<float>(widget.text->fontSize) *
                            CanvasScaleOf(widget.text->gameObject(), runtime.screen());
        widgets_.push_back(widget);
    }
}

// An unfilled or completely filled image is one rectangle; a partly filled one is written triangle
// by triangle. Without a texture the shape is painted in the plain colour.
void UiPainter::PaintImage(ImDrawList& list, const Image& image, glm::vec4 box, unsigned color,
                           GpuTextures& textures) {
    const GLuint texture = textures.Get(image.activeSprite());
    const ImVec2 p0(box.x, box.y), p1(box.z, box.w);
    if (image.type != Image::Type::Filled || image.fillAmount() >= 1.0f) {
        if (texture)
            list.AddImage(TextureId(texture), p0, p1, ImVec2(0, 0), ImVec2(1, 1), color);
        else
            list.AddRectFilled(p0, p1, color);
        return;
    }
    const std::vector<glm::vec2> triangles =
        FillTriangles(image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount());
    if (triangles.empty())
        return;
    // The atlas's white texel lets untextured triangles go through the same textured path, showing
    // just their vertex colour.
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    list.PushTextureID(texture ? TextureId(texture) : ImGui::GetIO().Fonts->TexID);
    const int count = static_cast<int>(triangles.size());
    list.PrimReserve(count, count);
    // Read after PrimReserve, which may restart the index count, and before the loop, since
    // PrimWriteVtx advances it.
    const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    for (int i = 0; i < count; ++i) {
        const glm::vec2 q = triangles[static_cast<std::size_t>(i)];
        // The unit square has y up, the box y down. In a box from (100, 200) to (300, 400), the
        // point (0.25, 0.75) lands at (150, 250) with texture coordinates (0.25, 0.25).
        const ImVec2 position(box.x + q.x * (box.z - box.x), box.w - q.y * (box.w - box.y));
        list.PrimWriteVtx(position, texture ? ImVec2(q.x, 1.0f - q.y) : white, color);
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
    }
    list.PopTextureID();
}

void UiPainter::PaintText(ImDrawList* list, std::string_view text, float pixels, int alignment,
                          glm::vec4 box, unsigned color) {
    // ImGui decodes on its own and reads a malformed run otherwise than the layout does.
    std::string wellFormed;
    // The repaired copy must outlive the view that now points into it, and the line offsets below
    // count its bytes.
    if (!IsWellFormedUtf8(text)) {
        wellFormed = WellFormedUtf8(text);
        text = wellFormed;
    }
    const FontAtlas::Choice choice = fonts_.Use(text, pixels);
    if (!list || !choice.font)
        return;
    const ImFont& font = *choice.font;
    const float boxWidth = box.z - box.x;
    // The chosen font may be baked at another size: 36 pixels from a font of 24 scales its
    // advances by 1.5.
    const float scale = pixels / font.FontSize;
    // The wrap width is never less than one font size, so a very narrow or empty box still gives
    // the wrapping some room.
    const std::vector<TextSpan> lines =
        WrapLines(text, std::max(boxWidth, pixels), [&](std::uint32_t c) {
            // Characters beyond 16 bits are measured as the replacement character.
            return font.GetCharAdvance(static_cast<ImWchar>(c <= 0xFFFF ? c : 0xFFFD)) * scale;
        });
    const float advance = pixels * kTextLineSpacing;
    const float block = advance * static_cast<float>(lines.size());
    // The anchors count row by row, so 5 is row 1, column 2: middle right.
    const int row = alignment / 3;     // 0 upper, 1 middle, 2 lower
    const int column = alignment % 3;  // 0 left, 1 centre, 2 right
    // Two lines at 20 pixels make a block of 44.8; centred in a box from 100 to 200 it starts at
    // 127.6. A block taller than its box spills over both edges when centred, and over the top
    // when lower.
    float y = row == 0 ? box.y : row == 1 ? (box.y + box.w - block) * 0.5f : box.w - block;
    for (const TextSpan& line : lines) {
        const char* begin = text.data() + line.begin;
        const char* end = text.data() + line.end;
        const float width = font.CalcTextSizeA(pixels, FLT_MAX, 0.0f, begin, end).x;
        const float x = column == 0   ? box.x
                        : column == 1 ? (box.x + box.z - width) * 0.5f
                                      : box.z - width;
        // Half the extra line spacing goes above the glyphs, then the position snaps to whole
        // pixels: 127.6 plus 1.2 draws at 129. The running y stays unrounded, so rounding does not
        // add up over many lines.
        list->AddText(&font, pixels,
                      ImVec2(std::round(x), std::round(y + (advance - pixels) * 0.5f)), color,
                      begin, end);
        y += advance;
    }
}

}  // namespace engine::frontend
