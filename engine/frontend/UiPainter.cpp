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

// A CJK character may start a line anywhere, but closing punctuation never does.
bool IsWide(std::uint32_t c) {
    return c >= 0x2E80;
}
bool IsClosing(std::uint32_t c) {
    static constexpr std::uint32_t kClosing[] = {
        0x3001, 0x3002, 0xFF0C, 0xFF01, 0xFF1F, 0xFF1A, 0xFF1B, 0xFF09, 0x300D, 0x300F, 0x3011,
        0x300B, 0x2026, 0x201D, 0x2019, '.',    ',',    '!',    '?',    ':',    ';',    ')'};
    return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}

struct Span {
    std::size_t begin, end;  // bytes
};

std::size_t Utf8Length(unsigned char lead) {
    return lead < 0x80           ? 1
           : (lead >> 5) == 0x6  ? 2
           : (lead >> 4) == 0xE  ? 3
           : (lead >> 3) == 0x1E ? 4
                                 : 1;
}

// Lines of at most maxWidth pixels: breaks at spaces, between wide characters and at newlines.
std::vector<Span> WrapLines(const ImFont& font, float pixels, std::string_view text,
                            float maxWidth) {
    const float scale = pixels / font.FontSize;
    const auto measure = [&](std::size_t from, std::size_t to) {
        return font.CalcTextSizeA(pixels, FLT_MAX, 0.0f, text.data() + from, text.data() + to).x;
    };
    std::vector<Span> lines;
    const auto push = [&](std::size_t from, std::size_t to) {
        while (to > from && text[to - 1] == ' ')
            --to;
        lines.push_back({from, to});
    };
    std::size_t lineStart = 0;
    std::size_t lastBreak = std::string_view::npos;  // a line may end here (byte offset)
    float width = 0.0f;
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length =
            std::min(Utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        const auto points = DecodeUtf8(text.substr(i, length));
        const std::uint32_t c = points.empty() ? 0xFFFD : points.front();
        if (c == '\n') {
            push(lineStart, i);
            i += length;
            lineStart = i;
            lastBreak = std::string_view::npos;
            width = 0.0f;
            previous = 0;
            continue;
        }
        if (i > lineStart && (IsWide(c) || IsWide(previous)) && !IsClosing(c))
            lastBreak = i;
        const float advance =
            font.GetCharAdvance(static_cast<ImWchar>(c <= 0xFFFF ? c : 0xFFFD)) * scale;
        if (width + advance > maxWidth && i > lineStart && c != ' ') {
            const std::size_t cut =
                lastBreak != std::string_view::npos && lastBreak > lineStart ? lastBreak : i;
            push(lineStart, cut);
            lineStart = cut;
            while (lineStart < i && text[lineStart] == ' ')
                ++lineStart;
            lastBreak = std::string_view::npos;
            width = measure(lineStart, i);
        }
        width += advance;
        if (c == ' ')
            lastBreak = i + length;
        previous = c;
        i += length;
    }
    push(lineStart, text.size());
    return lines;
}

glm::vec2 Direction(float angle) {
    return {std::cos(angle), std::sin(angle)};
}

// Where a ray from a point inside the unit square leaves it.
glm::vec2 ExitPoint(glm::vec2 from, float angle) {
    const glm::vec2 d = Direction(angle);
    float t = FLT_MAX;
    if (d.x > 1e-6f)
        t = std::min(t, (1.0f - from.x) / d.x);
    if (d.x < -1e-6f)
        t = std::min(t, -from.x / d.x);
    if (d.y > 1e-6f)
        t = std::min(t, (1.0f - from.y) / d.y);
    if (d.y < -1e-6f)
        t = std::min(t, -from.y / d.y);
    return from + d * t;
}

// The filled part of an image as triangles in the unit square (y up).
std::vector<glm::vec2> FillTriangles(const Image& image) {
    const float amount = image.fillAmount();
    std::vector<glm::vec2> out;
    if (amount <= 0.0f)
        return out;
    const auto quad = [&](glm::vec2 a, glm::vec2 b) {
        out.insert(out.end(), {a, {b.x, a.y}, b, a, b, {a.x, b.y}});
    };
    using Method = Image::FillMethod;
    const int origin = image.fillOrigin;
    switch (image.fillMethod) {
        case Method::Horizontal:
            origin == 1 ? quad({1.0f - amount, 0.0f}, {1.0f, 1.0f})
                        : quad({0.0f, 0.0f}, {amount, 1.0f});
            return out;
        case Method::Vertical:
            origin == 1 ? quad({0.0f, 1.0f - amount}, {1.0f, 1.0f})
                        : quad({0.0f, 0.0f}, {1.0f, amount});
            return out;
        default:
            break;
    }
    constexpr float pi = std::numbers::pi_v<float>;
    glm::vec2 center;
    float inward = 0.0f;  // the angle pointing into the picture from the centre
    float total = 2.0f * pi;
    if (image.fillMethod == Method::Radial90) {
        static constexpr glm::vec2 kCorners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        center = kCorners[origin & 3];
        inward = std::atan2(0.5f - center.y, 0.5f - center.x);
        total = 0.5f * pi;
    } else if (image.fillMethod == Method::Radial180) {
        static constexpr glm::vec2 kEdges[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        center = kEdges[origin & 3];
        inward = std::atan2(0.5f - center.y, 0.5f - center.x);
        total = pi;
    } else {
        center = {0.5f, 0.5f};
        static constexpr float kToward[] = {-0.5f, 0.0f, 0.5f, 1.0f};  // bottom, right, top, left
        inward = kToward[origin & 3] * pi;
    }
    const bool clockwise = image.fillClockwise;
    const float sign = clockwise ? -1.0f : 1.0f;
    // A pie less than whole starts at one side of the inward direction and turns to the other.
    const float start = total >= 2.0f * pi ? inward : inward - sign * total * 0.5f;
    const float sweep = total * amount;
    std::vector<float> steps{0.0f, sweep};
    for (const glm::vec2 corner :
         {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)}) {
        if (glm::length(corner - center) < 1e-5f)
            continue;
        float s = sign * (std::atan2(corner.y - center.y, corner.x - center.x) - start);
        s = std::fmod(std::fmod(s, 2.0f * pi) + 2.0f * pi, 2.0f * pi);
        if (s > 0.0f && s < sweep)
            steps.push_back(s);
    }
    std::sort(steps.begin(), steps.end());
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        out.push_back(center);
        out.push_back(ExitPoint(center, start + sign * steps[i]));
        out.push_back(ExitPoint(center, start + sign * steps[i + 1]));
    }
    return out;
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
    const std::vector<glm::vec2> triangles = FillTriangles(image);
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
    const std::vector<Span> lines = WrapLines(font, pixels, text, std::max(boxWidth, pixels));
    const float advance = pixels * kLineSpacing;
    const float block = advance * static_cast<float>(lines.size());
    const int row = alignment / 3;     // 0 upper, 1 middle, 2 lower
    const int column = alignment % 3;  // 0 left, 1 centre, 2 right
    float y = row == 0 ? box.y : row == 1 ? (box.y + box.w - block) * 0.5f : box.w - block;
    for (const Span& line : lines) {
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
