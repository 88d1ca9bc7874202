#pragma once
// A visible UI widget (image or text): drawn in its object's UI rectangle when the component
// is enabled, its object active and its canvas shown. With raycastTarget it also catches the
// pointer, so it is what UI hit tests find and it keeps the scene behind it from the pointer.
#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/ui/UiRectangle.h"

namespace engine {

class Canvas;

class Graphic : public Component {
  public:
    glm::vec4 color{1.0f};

    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target);

    void Read(Fields& fields) override;

    // The outermost canvas above this widget, or nullptr when it is on none.
    Canvas* canvas() const;
    // Drawn now: enabled, on an active object, under a shown canvas.
    bool isDrawn() const;
    UiRectangle ScreenRect() const;

  private:
    bool raycastTarget_ = true;
};

}  // namespace engine
