#include "engine/frontend/UiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

#include <imgui.h>

#include "engine/GameObject.h"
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
constexpr float kLineSpacing = 1.12f;  // line advance, in font sizes

ImU32 Pack(glm::vec4 color) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, color.a));
}

ImTextureID TextureId(GLuint texture) {
    return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture));
}

glm::vec4 ButtonTint(const Graphic& graphic, UiService* ui, glm::vec2 pointer) {
    if (!ui)
        return glm::vec4(1.0f);
    const Ref<Button> button = UiService::ButtonFor(Ref<Graphic>(const_cast<Graphic*>(&graphic)));
    if (!button || button->targetGraphic.TryGet() != &graphic)
        return glm::vec4(1.0f);
    if (!button->interactable)
        return kDisabledTint;
    if (ui->pressedButton() == button)
        return glm::vec4(glm::vec3(kPressedTint), 1.0f);
    if (UiService::ButtonFor(ui->HitTest(pointer)) == button)
        return glm::vec4(glm::vec3(kHoveredTint), 1.0f);
    return glm::vec4(1.0f);
}

}  // namespace

UiPainter::~UiPainter() {
    if (initialised_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext();
    }
}

bool UiPainter::Init(const std::filesystem::path& fontFile, std::string_view startGlyphs,
                     std::string& warning) {
    IMGUI_CHECKVERSION();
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
                     GpuTextures& textures) {
    // Lay out first, so glyphs and sizes new this frame are baked before it is drawn.
    Paint(runtime, screen, overlay, textures, true);
    fonts_.BakeIfNeeded();

    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(screen.x), static_cast<float>(screen.y));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    io.DeltaTime = deltaTime > 0.0f ? deltaTime : 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    Paint(runtime, screen, overlay, textures, false);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void UiPainter::Paint(Runtime& runtime, glm::ivec2 screen, std::string_view overlay,
                      GpuTextures& textures, bool layoutOnly) {
    ImDrawList* list = layoutOnly ? nullptr : ImGui::GetBackgroundDrawList();
    const float height = static_cast<float>(screen.y);
    UiService* ui = runtime.FindService<UiService>();
    const InputService* input = runtime.FindService<InputService>();
    const glm::vec2 pointer = input ? input->pointerPosition() : glm::vec2(-1.0f);
    if (ui) {
        for (const Ref<Graphic>& ref : ui->DrawnGraphics()) {
            const Graphic* graphic = ref.TryGet();
            if (!graphic)
                continue;
            const UiRectangle rect = graphic->ScreenRect();
            // ImGui's frame: origin top-left, y down.
            const glm::vec4 box(rect.min.x, height - rect.max().y, rect.max().x,
                                height - rect.min.y);
            const glm::vec4 color = graphic->color * ButtonTint(*graphic, ui, pointer);
            if (const auto* text = dynamic_cast<const Text*>(graphic)) {
                if (text->text.empty() || text->fontSize <= 0)
                    continue;
                const float scale = CanvasScaleOf(text->gameObject(), runtime.screen());
                PaintText(list, text->text, static_cast<float>(text->fontSize) * scale,
                          static_cast<int>(text->alignment), box, Pack(color));
            } else if (const auto* image = dynamic_cast<const Image*>(graphic)) {
                if (list && color.a > 0.0f)
                    PaintImage(*list, *image, box, Pack(color), textures);
            }
        }
    }
    if (!overlay.empty()) {
        const float pixels = 16.0f;
        const float width = static_cast<float>(screen.x);
        if (list)
            list->AddRectFilled(ImVec2(4, 4), ImVec2(std::min(width - 4.0f, 460.0f), 28),
                                IM_COL32(0, 0, 0, 160));
        PaintText(list, overlay, pixels, static_cast<int>(TextAnchor::MiddleLeft),
                  glm::vec4(10, 4, width - 10.0f, 28), IM_COL32(255, 255, 160, 255));
    }
}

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
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    list.PushTextureID(texture ? TextureId(texture) : ImGui::GetIO().Fonts->TexID);
    const int count = static_cast<int>(triangles.size());
    list.PrimReserve(count, count);
    const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    for (int i = 0; i < count; ++i) {
        const glm::vec2 q = triangles[static_cast<std::size_t>(i)];
        const ImVec2 position(box.x + q.x * (box.z - box.x), box.w - q.y * (box.w - box.y));
        list.PrimWriteVtx(position, texture ? ImVec2(q.x, 1.0f - q.y) : white, color);
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
    }
    list.PopTextureID();
}

void UiPainter::PaintText(ImDrawList* list, std::string_view text, float pixels, int alignment,
                          glm::vec4 box, unsigned color) {
    const FontAtlas::Choice choice = fonts_.Use(text, pixels);
    if (!list || !choice.font)
        return;
    const ImFont& font = *choice.font;
    const float boxWidth = box.z - box.x;
    const float scale = pixels / font.FontSize;
    const std::vector<TextSpan> lines =
        WrapLines(text, std::max(boxWidth, pixels), [&](std::uint32_t c) {
            return font.GetCharAdvance(static_cast<ImWchar>(c <= 0xFFFF ? c : 0xFFFD)) * scale;
        });
    const float advance = pixels * kLineSpacing;
    const float block = advance * static_cast<float>(lines.size());
    const int row = alignment / 3;     // 0 upper, 1 middle, 2 lower
    const int column = alignment % 3;  // 0 left, 1 centre, 2 right
    float y = row == 0 ? box.y : row == 1 ? (box.y + box.w - block) * 0.5f : box.w - block;
    for (const TextSpan& line : lines) {
        const char* begin = text.data() + line.begin;
        const char* end = text.data() + line.end;
        const float width = font.CalcTextSizeA(pixels, FLT_MAX, 0.0f, begin, end).x;
        const float x = column == 0   ? box.x
                        : column == 1 ? (box.x + box.z - width) * 0.5f
                                      : box.z - width;
        list->AddText(&font, pixels,
                      ImVec2(std::round(x), std::round(y + (advance - pixels) * 0.5f)), color,
                      begin, end);
        y += advance;
    }
}

}  // namespace engine::frontend
