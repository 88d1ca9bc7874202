/*
 * Reads a button's settings, fills in a missing target graphic from its own object on Awake, and
 * invokes onClick while the button is clickable.
 */
#include "engine/ui/Button.h"

#include "engine/Content.h"

namespace engine {

void Button::Read(Fields& fields) {
    fields.Get("interactable", interactable);
    fields.Get("targetGraphic", targetGraphic);
    fields.Get("onClick", onClick);
}

void Button::Awake() {
    if (!targetGraphic)
        targetGraphic = GetComponent<Graphic>();
}

bool Button::Click() {
    if (!isClickable())
        return false;
    onClick.Invoke();
    return true;
}

}  // namespace engine
