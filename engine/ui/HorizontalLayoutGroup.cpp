/*
 * Places child rectangles in a row by overwriting their anchors, pivot and position, and reads
 * only their width.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/Content.h"
#include "engine/ui/UIRect.h"

namespace engine {

void HorizontalLayoutGroup::Read(Fields& fields) {
    fields.Get("spacing", spacing);
    fields.Get("paddingLeft", paddingLeft);
}

void HorizontalLayoutGroup::Arrange() {
    float x = paddingLeft;
    const auto& children = transform().children();
    for (Transform* child : children) {
        GameObject& object = child->gameObject();
        if (!object.activeSelf() || object.IsDestroyPending())
            continue;
        const auto rect = object.GetComponent<UIRect>();
        if (!rect)
            continue;
        // With both anchors on the parent's left edge, sizeDelta is the child's actual size.
        // Repeating this every frame is quiet, as the setters ignore equal values.
        rect->SetAnchorMin(glm::vec2(0.0f, 0.5f));
        rect->SetAnchorMax(glm::vec2(0.0f, 0.5f));
        rect->SetPivot(glm::vec2(0.0f, 0.5f));
        rect->SetAnchoredPosition(glm::vec2(x, 0.0f));
        // With paddingLeft 10, spacing 8 and widths 100 and 50, left edges fall at 10 and 118, and
        // a third child at 176.
        x += rect->sizeDelta().x + spacing;
    }
}

}  // namespace engine
