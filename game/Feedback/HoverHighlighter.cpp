/*
 * Moves a glow to the clickable thing under the pointer. Each Update resolves the hovered object
 * to a candy, item or box and compares it with _lit, the only state kept; when they match nothing
 * happens, so the sound plays once on arrival and not every frame. OnDisable puts the glow out and
 * forgets the target.
 */
#include "game/Feedback/HoverHighlighter.h"

#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "game/Feedback/ActionSounds.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillContainer.h"

namespace {

// The clickable thing the hovered collider belongs to, when a click would act on it now.
engine::Ref<engine::GameObject> ClickableAt(const engine::Ref<engine::GameObject>& hovered) {
    if (!hovered)
        return {};
    // The first kind found decides: a pill that cannot be clicked now gives none, even when it
    // sits inside an item or box that could be.
    if (const auto pill = hovered->GetComponentInParent<Pill>())
        return pill->CanBeClicked() ? engine::Ref<engine::GameObject>(pill->gameObject())
                                    : engine::Ref<engine::GameObject>();
    if (const auto item = hovered->GetComponentInParent<Item>())
        return item->CanBeClicked() ? engine::Ref<engine::GameObject>(item->gameObject())
                                    : engine::Ref<engine::GameObject>();
    if (const auto box = hovered->GetComponentInParent<PillContainer>())
        return box->CanBeClicked() ? engine::Ref<engine::GameObject>(box->gameObject())
                                   : engine::Ref<engine::GameObject>();
    return {};
}

}  // namespace

void HoverHighlighter::Update() {
    const auto* input = engine::Runtime::Current().FindService<engine::InputService>();
    const engine::Ref<engine::GameObject> target =
        ClickableAt(input ? input->objectUnderPointer() : engine::Ref<engine::GameObject>());
    if (target == _lit)
        return;
    // The old glow goes out before the new one comes on. Light reaches child renderers, so going
    // from a box to a pill inside it in the other order would darken the pill again.
    Light(_lit, glm::vec3(0.0f));
    Light(target, kGlow);
    if (target)
        ActionSounds::Play(ActionSound::Hover, target->transform().position());
    _lit = target;
}

void HoverHighlighter::OnDisable() {
    Light(_lit, glm::vec3(0.0f));
    _lit = {};
}

void HoverHighlighter::Light(const engine::Ref<engine::GameObject>& object, glm::vec3 glow) {
    if (!object)
        return;
    for (const auto& renderer : object->GetComponentsInChildren<engine::Renderer>(true))
        renderer->SetHighlight(glow);
}
