#pragma once
// The rectangle of a UI element (authored as "RectTransform"), placed in its parent's
// rectangle: the nearest parent object with a UIRect or a canvas, else the whole screen.
//
//   A0 = parent.min + anchorMin * parent.size    (the anchor corners)
//   A1 = parent.min + anchorMax * parent.size
//   size = (A1 - A0) + sizeDelta
//   pivot point = A0 + (A1 - A0) * pivot + anchoredPosition
//   min = pivot point - size * pivot
//
// So equal anchors pin a fixed-size box to one point of the parent, and anchors apart stretch
// it with the parent (sizeDelta then adds to the stretched size). Rectangles are in canvas
// units; ScreenRect multiplies by the outermost canvas's scale to give screen pixels, origin
// at the bottom-left like the camera's screen points. An object without a UIRect fills its
// parent's rectangle. The object's Transform plays no part in UI layout.
#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/Screen.h"
#include "engine/ui/UiRectangle.h"

namespace engine {

class UIRect final : public Component {
  public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    // Setting a value tells the world its layout changed (when it did).
    void SetAnchorMin(glm::vec2 value) { Set(anchorMin_, value); }
    void SetAnchorMax(glm::vec2 value) { Set(anchorMax_, value); }
    void SetPivot(glm::vec2 value) { Set(pivot_, value); }
    void SetAnchoredPosition(glm::vec2 value) { Set(anchoredPosition_, value); }
    void SetSizeDelta(glm::vec2 value) { Set(sizeDelta_, value); }

    void Read(Fields& fields) override;

    // This rectangle inside a parent rectangle.
    UiRectangle RectIn(const UiRectangle& parent) const;
    // On the current runtime's screen.
    UiRectangle CanvasRect() const;
    UiRectangle ScreenRect() const;

  private:
    void Set(glm::vec2& field, glm::vec2 value) {
        if (field == value)
            return;
        field = value;
        NoteStructureChange();
    }

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};
};

// Layout of any object on a screen: its rectangle in canvas units, the scale of its outermost
// canvas (1 when it is on none), and its rectangle in screen pixels.
UiRectangle CanvasRectOf(const GameObject& object, const ScreenState& screen);
float CanvasScaleOf(const GameObject& object, const ScreenState& screen);
UiRectangle ScreenRectOf(const GameObject& object, const ScreenState& screen);
// The current runtime's screen (the default size when no runtime lives).
ScreenState CurrentScreen();

}  // namespace engine
