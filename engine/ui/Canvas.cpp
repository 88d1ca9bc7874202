/*
 * Turns a canvas's settings into a pixel scale and a rectangle, and climbs parent objects to find
 * how canvases nest. RectOn divides the screen by the result of ScaleOn, and neither of them
 * climbs, so a nested canvas has to be resolved through root() first to get the scale that counts.
 * Setters report a change only when the stored value really differs.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Content.h"

namespace engine {

namespace {
// The search starts at the parent object so that it cannot return the canvas itself; the loops in
// root() and isShown() end because each step moves up.
Canvas* CanvasAbove(const Canvas& canvas) {
    GameObject* parent = canvas.gameObject().parentObject();
    return parent ? parent->GetComponentInParent<Canvas>().TryGet() : nullptr;
}
}  // namespace

void Canvas::Read(Fields& fields) {
    fields.Get("sortingOrder", sortingOrder_);
    fields.Get("referenceResolution", referenceResolution_);
    fields.Get("matchWidthOrHeight", matchWidthOrHeight_);
    fields.Get("scaleFactor", scaleFactor_);
    matchWidthOrHeight_ = std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
}

void Canvas::SetSortingOrder(int order) {
    if (order != sortingOrder_) {
        sortingOrder_ = order;
        NoteStructureChange();
    }
}
void Canvas::SetReferenceResolution(glm::vec2 resolution) {
    if (resolution != referenceResolution_) {
        referenceResolution_ = resolution;
        NoteStructureChange();
    }
}
void Canvas::SetMatchWidthOrHeight(float match) {
    if (match != matchWidthOrHeight_) {
        matchWidthOrHeight_ = match;
        NoteStructureChange();
    }
}
void Canvas::SetScaleFactor(float factor) {
    if (factor != scaleFactor_) {
        scaleFactor_ = factor;
        NoteStructureChange();
    }
}

float Canvas::ScaleOn(const ScreenState& screen) const {
    // RectOn divides by this result, so a zero or negative factor falls back to 1.
    if (!scalesWithScreenSize())
        return scaleFactor_ > 0.0f ? scaleFactor_ : 1.0f;
    if (screen.width <= 0 || screen.height <= 0)
        return 1.0f;
    // Reference 1920x1080 on a 3840x1080 screen gives logWidth 1 and logHeight 0; with match 0.5
    // the exponent is 0.5 and the scale about 1.41.
    const float logWidth = std::log2(static_cast<float>(screen.width) / referenceResolution_.x);
    const float logHeight = std::log2(static_cast<float>(screen.height) / referenceResolution_.y);
    // Clamped again because SetMatchWidthOrHeight stores its argument as given; only Read limits
    // it.
    const float match = std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

UiRectangle Canvas::RectOn(const ScreenState& screen) const {
    const float scale = ScaleOn(screen);
    return {glm::vec2(0.0f),
            glm::vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)) / scale};
}

Canvas& Canvas::root() {
    Canvas* top = this;
    for (Canvas* above = CanvasAbove(*this); above; above = CanvasAbove(*above))
        top = above;
    return *top;
}

bool Canvas::isShown() {
    if (!isActiveAndEnabled())
        return false;
    for (Canvas* above = CanvasAbove(*this); above; above = CanvasAbove(*above)) {
        if (!above->enabled())
            return false;
    }
    return true;
}

}  // namespace engine
