#pragma once
// A clickable control. It hears the pointer through the raycast-target widgets on its object
// and below it (usually its own Image, its target graphic): pressing and releasing over the
// same interactable button clicks it. The target graphic, when none is authored, is the
// widget on the button's own object; the front-end tints it for the pressed state.
#include "engine/Component.h"
#include "engine/ui/Event.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Button final : public Component {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Event onClick;

    void Read(Fields& fields) override;
    void Awake() override;

    // A click from code: runs onClick when the button is enabled, on an active object and
    // interactable, as a click of the pointer would; false when it did nothing.
    bool Click();
    bool isClickable() const { return interactable && isActiveAndEnabled(); }
};

}  // namespace engine
