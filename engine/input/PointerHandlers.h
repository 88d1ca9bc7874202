#pragma once
// What a component implements to hear the pointer over its object's collider. The events go to
// the enabled handlers on the collider's object, or, when it has none, on its nearest parent
// that has one (a rigid body's colliders often sit on children). An object destroyed this
// frame hears nothing more.
namespace engine {

class PointerEnterHandler {
  public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter() = 0;
};

class PointerExitHandler {
  public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit() = 0;
};

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown() = 0;
};

class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp() = 0;
};

// A click, as a button takes it: the press began over this object and the release came over
// it with the pointer never having left it in between. Dragging off cancels it.
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick() = 0;
};

}  // namespace engine
