/*
 * Drives one shared information panel from whatever the pointer's ray hits. Update picks the
 * source, applies the turn's rules and calls ShowPopUp or HidePopUp, while _currentUIPopUp and
 * _isVisible remember what is shown so that unchanged texts are not rewritten. Start also sets the
 * global time scale.
 */
#include "game/Scripts/PopUpManager.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/ItemData.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/UIPopUp.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"

namespace {

constexpr float kMaxPointDistance = 100.0f;

}  // namespace

void PopUpManager::Read(engine::Fields& fields) {
    fields.Get("_pillPopUpTransform", _pillPopUpTransform);
    fields.Get("_pillPopUpPrimaryText", _pillPopUpPrimaryText);
    fields.Get("_pillPopUpSecondaryText", _pillPopUpSecondaryText);
    fields.Get("_currentUIPopUp", _currentUIPopUp);
    fields.Get("_isVisible", _isVisible);
    fields.Get("_showUI", _showUI);
    fields.Get("num", num);
}

void PopUpManager::Start() {
    engine::Time::SetTimeScale(static_cast<float>(num));
}

void PopUpManager::Update() {
    const engine::Ray ray =
        engine::Camera::main()->ScreenPointToRay(engine::Input::mousePosition());
    const auto hit =
        engine::Physics::Raycast(ray, kMaxPointDistance, engine::Physics::DefaultRaycastLayers);
    // Pointing into empty space leaves the panel as it is.
    if (!hit)
        return;

    const engine::Ref<UIPopUp> popUp = hit->collider->gameObject().GetComponentInParent<UIPopUp>();
    if (popUp && !RoundManager::Instance()->AnimationPlaying() && _showUI) {
        // Same source still shown: its texts are not written again.
        if (_isVisible && _currentUIPopUp == popUp)
            return;
        // Sources with no owner or owned by the player skip the turn rule. When the rule refuses
        // an enemy's item, the return leaves the panel as it was, so an earlier source's texts
        // stay up.
        const engine::Ref<Unit> owner = popUp->AssignedUnit();
        if (owner && owner != UnitManager::Instance()->PlayerUnit() &&
            !PlayerMayInspectEnemyItems())
            return;
        ShowPopUp(popUp->PrimaryString(), popUp->SecondaryString());
        _currentUIPopUp = popUp;
    } else if (_isVisible) {
        // Reached when the hit object has no source, an animation is playing or _showUI is off.
        HidePopUp();
        _currentUIPopUp = {};
    }
}

bool PopUpManager::PlayerMayInspectEnemyItems() {
    if (RoundManager::Instance()->CurrentState() != RoundStates::PlayersTurn)
        return false;
    // The item in use may be none, or already destroyed.
    const engine::Ref<Item> inUse = UnitManager::Instance()->PlayerUnit()->CurrentlyUsingItem();
    const auto copyCat = ItemData::CopyCat();
    // Both sides are tested before the comparison, so that an item without data cannot match a
    // missing copy-cat kind.
    return inUse && copyCat && inUse->AssignedItemData() == copyCat;
}

void PopUpManager::ShowPopUp(const std::string& primaryString, const std::string& secondaryString) {
    _isVisible = true;
    _pillPopUpPrimaryText->text = primaryString;
    _pillPopUpSecondaryText->text = secondaryString;
    _pillPopUpTransform->gameObject().SetActive(true);
}

// Leaves _currentUIPopUp alone; Update clears it after this call.
void PopUpManager::HidePopUp() {
    _pillPopUpTransform->gameObject().SetActive(false);
    _isVisible = false;
}
