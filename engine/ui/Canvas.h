#pragma once
// The root of a screen-space overlay: every UI widget below it is laid out in its rectangle
// and drawn over the 3D view, canvases of a higher sortingOrder on top.
//
// Scale. With no reference resolution (the default, [0, 0]) one canvas unit is `scaleFactor`
// screen pixels. With a reference resolution the canvas scales with the screen size, so a
// layout authored for 1920x1080 fits any screen:
//   w = log2(screenWidth / refWidth), h = log2(screenHeight / refHeight)
//   scale = 2 ^ (w + (h - w) * matchWidthOrHeight)
// matchWidthOrHeight 0 keeps the authored width across the screen, 1 keeps the authored
// height, values between blend the two on a logarithmic scale. The canvas rectangle is then
// the screen divided by the scale, with its origin at the screen's bottom-left corner.
//
// A canvas inside another canvas is laid out like any rectangle of its parent; the outermost
// canvas sets the scale and the sorting order. A disabled canvas hides everything below it.
#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/Screen.h"
#include "engine/ui/UiRectangle.h"

namespace engine {

class Canvas final : public Component {
  public:
    int sortingOrder = 0;
    glm::vec2 referenceResolution{0.0f};  // [0, 0]: constant pixel size
    float matchWidthOrHeight = 0.0f;      // 0 = match width, 1 = match height
    float scaleFactor = 1.0f;             // pixels per unit without a reference resolution

    void Read(Fields& fields) override;

    bool scalesWithScreenSize() const {
        return referenceResolution.x > 0.0f && referenceResolution.y > 0.0f;
    }
    // Screen pixels per canvas unit on this screen.
    float ScaleOn(const ScreenState& screen) const;
    // The canvas in its own units: origin at the bottom-left, the screen divided by the scale.
    UiRectangle RectOn(const ScreenState& screen) const;

    // The outermost canvas at or above this one.
    Canvas& root();
    bool isRoot() { return &root() == this; }
    // This canvas and every canvas above it are enabled, on an active object.
    bool isShown();
};

}  // namespace engine
