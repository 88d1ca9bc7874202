/*
 * Shared base behaviour of visible widgets: it reads their common fields and finds the canvas and
 * screen rectangle by looking up the object tree.
 */
#include "engine/ui/Graphic.h"

#include "engine/Content.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

namespace engine {

void Graphic::Read(Fields& fields) {
    fields.Get("color", color);
    fields.Get("raycastTarget", raycastTarget_);
}

void Graphic::SetRaycastTarget(bool target) {
    if (target != raycastTarget_) {
        raycastTarget_ = target;
        NoteStructureChange();
    }
}

Canvas* Graphic::canvas() const {
    Canvas* nearest = GetComponentInParent<Canvas>().TryGet();
    return nearest ? &nearest->root() : nullptr;
}

bool Graphic::isDrawn() const {
    if (!isActiveAndEnabled())
        return false;
    // Asks the nearest canvas, not the outermost, because isShown() only looks upwards: starting
    // at the root would miss a disabled canvas in between.
    Canvas* nearest = GetComponentInParent<Canvas>().TryGet();
    return nearest && nearest->isShown();
}

UiRectangle Graphic::ScreenRect() const {
    return ScreenRectOf(gameObject(), CurrentScreen());
}

}  // namespace engine
