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
    int sortingOrder() const { return sortingOrder_; }
    glm::vec2 referenceResolution() const { return referenceResolution_; }  // [0, 0]: fixed
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }        // 0 width, 1 height
    float scaleFactor() const { return scaleFactor_; }  // pixels per unit, fixed pixel size
    // Setting a value tells the world its layout changed (when it did).
    void SetSortingOrder(int order);
    void SetReferenceResolution(glm::vec2 resolution);
    void SetMatchWidthOrHeight(float match);
    void SetScaleFactor(float factor);

    void Read(Fields& fields) override;

    bool scalesWithScreenSize() const {
        return referenceResolution_.x > 0.0f && referenceResolution_.y > 0.0f;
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

  private:
    int sortingOrder_ = 0;
    glm::vec2 referenceResolution_{0.0f};
    float matchWidthOrHeight_ = 0.0f;
    float scaleFactor_ = 1.0f;
};

}  // namespace engine
