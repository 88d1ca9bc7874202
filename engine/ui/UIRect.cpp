/*
 * Computes UI layout on demand by recursion up the object tree. CanvasRectOf climbs to the
 * outermost canvas, or to the top object when there is none, then applies each UIRect on the way
 * back down. ScreenRectOf multiplies that result by the outermost canvas's scale. Nothing is
 * stored, so each query repeats the climb.
 */
#include "engine/ui/UIRect.h"

#include "engine/Content.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"

namespace engine {

void UIRect::Read(Fields& fields) {
    fields.Get("anchorMin", anchorMin_);
    fields.Get("anchorMax", anchorMax_);
    fields.Get("pivot", pivot_);
    fields.Get("anchoredPosition", anchoredPosition_);
    fields.Get("sizeDelta", sizeDelta_);
}

// In a parent 800 wide starting at 0, anchors 0 and 1, sizeDelta -20, pivot 0.5 and position 0
// give size 780, pivot point 400 and left edge 10.
UiRectangle UIRect::RectIn(const UiRectangle& parent) const {
    const glm::vec2 corner0 = parent.min + anchorMin_ * parent.size;
    const glm::vec2 corner1 = parent.min + anchorMax_ * parent.size;
    const glm::vec2 size = (corner1 - corner0) + sizeDelta_;
    const glm::vec2 pivotPoint = corner0 + (corner1 - corner0) * pivot_ + anchoredPosition_;
    return {pivotPoint - size * pivot_, size};
}

UiRectangle UIRect::CanvasRect() const {
    return CanvasRectOf(gameObject(), CurrentScreen());
}
UiRectangle UIRect::ScreenRect() const {
    return ScreenRectOf(gameObject(), CurrentScreen());
}

ScreenState CurrentScreen() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->screen() : ScreenState{};
}

UiRectangle CanvasRectOf(const GameObject& object, const ScreenState& screen) {
    // An outermost canvas ends the climb, and a UIRect on the same object is ignored. A nested
    // canvas falls through and is laid out like any other object.
    if (auto canvas = object.GetComponent<Canvas>(); canvas && canvas->isRoot())
        return canvas->RectOn(screen);
    const GameObject* parent = object.parentObject();
    const UiRectangle parentRect =
        parent ? CanvasRectOf(*parent, screen)
               : UiRectangle{glm::vec2(0.0f), glm::vec2(static_cast<float>(screen.width),
                                                        static_cast<float>(screen.height))};
    if (auto rect = object.GetComponent<UIRect>())
        return rect->RectIn(parentRect);
    return parentRect;
}

float CanvasScaleOf(const GameObject& object, const ScreenState& screen) {
    auto canvas = object.GetComponentInParent<Canvas>();
    return canvas ? canvas->root().ScaleOn(screen) : 1.0f;
}

UiRectangle ScreenRectOf(const GameObject& object, const ScreenState& screen) {
    return CanvasRectOf(object, screen).Scaled(CanvasScaleOf(object, screen));
}

}  // namespace engine
