#include "game/Scripts/Item.h"

#include <algorithm>

#include "engine/Content.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "game/Scripts/ItemData.h"
#include "game/Scripts/ItemManager.h"
#include "game/Scripts/MatchEvents.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/UIPopUp.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"
#include "game/ui/VelUIMgr.h"

void Item::Read(engine::Fields& fields) {
    fields.Get("_assignedItemData", _assignedItemData);
    fields.Get("_itemMeshParent", _itemMeshParent);
    fields.Get("_itemOrPillSpawnPosition", _itemOrPillSpawnPosition);
}

void Item::Start() {
    if (_itemMeshParent)
        _meshRestRotation = _itemMeshParent->localRotation();
}

void Item::SetUpUnit(const engine::Ref<Unit>& assignedUnit) {
    _assignedUnit = assignedUnit;
    GetComponent<UIPopUp>()->AssignStrings(_assignedItemData->itemName,
                                           _assignedItemData->description, assignedUnit);
}

bool Item::HeldByItsUnit() const {
    const auto& held = _assignedUnit->ChosenItems();
    return std::any_of(held.begin(), held.end(),
                       [this](const engine::Ref<Item>& item) { return item == this; });
}

bool Item::OfferedToItsUnit() const {
    const auto& options = _assignedUnit->ItemOptions();
    return std::any_of(options.begin(), options.end(),
                       [this](const engine::Ref<Item>& item) { return item == this; });
}

Item::ClickAction Item::ActionOfClick() const {
    const engine::Ref<RoundManager> rounds = RoundManager::Instance();
    const engine::Ref<Unit> player = UnitManager::Instance()->PlayerUnit();
    const RoundStates state = rounds->CurrentState();
    const bool playersOption = _assignedUnit == player && OfferedToItsUnit();
    if (state == RoundStates::rewardTime && playersOption)
        return ClickAction::TakeReward;
    if (state == RoundStates::OfferItems && playersOption)
        return ClickAction::TakeOption;
    if (state != RoundStates::PlayersTurn)
        return ClickAction::None;
    // While a candy or an item is under way the player's items wait, as the candies do: a skip
    // used during the player's own swallow would hand the enemy's turn straight back.
    if (rounds->AnimationPlaying())
        return ClickAction::None;
    const engine::Ref<Item> inUse = player->CurrentlyUsingItem();
    // The item in hand clicked again goes back; once aimed, the flag is up until it is done.
    if (inUse == this)
        return CanBePutBack() ? ClickAction::PutBack : ClickAction::None;
    // Only held items answer: an option never taken is nobody's, and an item whose use has
    // begun has left its unit's items.
    if (!HeldByItsUnit())
        return ClickAction::None;
    // With the copy-cat in hand any held item is a target, the player's own included.
    // One copy per copy-cat: while its copy is under way the flag keeps further clicks out.
    if (inUse && inUse->AssignedItemData() == ItemData::CopyCat())
        return ClickAction::Copy;
    if (_assignedUnit == player && !inUse)
        return ClickAction::Use;
    return ClickAction::None;
}

void Item::OnPointerClick() {
    engine::Log::Info("xuanz");
    const engine::Ref<Item> self(this);
    const engine::Ref<Unit> player = UnitManager::Instance()->PlayerUnit();
    switch (ActionOfClick()) {
        case ClickAction::TakeReward:
            _assignedUnit->AddItemReward(self);
            break;
        case ClickAction::TakeOption:
            ChooseItem();
            break;
        case ClickAction::PutBack:
            PutBack();
            break;
        case ClickAction::Copy:
            engine::Log::Info("复制的道具");
            player->StartRoutine(player->CopyItem(self, player));
            break;
        case ClickAction::Use: {
            const engine::Ref<ItemManager> items = ItemManager::Instance();
            items->StartRoutine(items->UseItem(self));
            _assignedUnit->RemoveItem(self);
            break;
        }
        case ClickAction::None:
            break;
    }
}

void Item::Update() {
    // Escape is the other way to put the item in hand back; not while the game is paused.
    if (engine::Time::timeScale() > 0.0f && engine::Input::GetKeyDown(engine::Key::Escape) &&
        ActionOfClick() == ClickAction::PutBack)
        PutBack();
}

void Item::PutBack() {
    if (_assignedItemData->scaleWhenInUse)
        transform().SetLocalScale(transform().localScale() * 0.5f);
    if (_assignedItemData->rotateItemInUse)
        _itemMeshParent->SetLocalRotation(_meshRestRotation);
    const engine::Ref<Item> self(this);
    _assignedUnit->SetCurrentlyUsingItem({});
    _assignedUnit->ChosenItems().push_back(self);
    _assignedUnit->AssignToEmptyInventory(self);
    MatchEvents::Announce(
        ItemPutBack{_assignedUnit, self, _assignedUnit == UnitManager::Instance()->PlayerUnit()});
}

void Item::ChooseItem() {
    _assignedUnit->AddItem(engine::Ref<Item>(this));
}

void Item::UseItem() {
    engine::Log::Info("动画中调用");
    const engine::Ref<RoundManager> rounds = RoundManager::Instance();
    const engine::Ref<UnitManager> units = UnitManager::Existing();
    const bool byPlayer = units && _assignedUnit == units->PlayerUnit();
    bool verdictShown = false;
    if (_assignedItemData == ItemData::Skip()) {
        // The turn passed as the skip was used: once per use, however its clip is timed.
    } else if (_assignedItemData == ItemData::Vaccine()) {
        _assignedUnit->SetVaccine();
    } else if (_assignedItemData == ItemData::Hammer()) {
        _assignedUnit->SetCurrentlyUsingItem({});
    } else if (_assignedItemData == ItemData::DrugTest()) {
        // The revealing look, and the verdict, are for the player's eyes only.
        verdictShown = rounds->CurrentState() == RoundStates::PlayersTurn && _assignedPill;
        if (verdictShown)
            _assignedPill->ChangeMaterial();
    }
    MatchEvents::Announce(ItemWorked{_assignedUnit, engine::Ref<Item>(this), _assignedItemData,
                                     byPlayer, transform().position(), _assignedPill, verdictShown,
                                     _assignedPill && _assignedPill->IsKillerPill()});
    EndAnimation();
}

void Item::PlayUseAnimation() {
    if (const engine::Ref<engine::Animator> animator = GetComponentInChildren<engine::Animator>())
        animator->SetBool("Activated", true);
}

void Item::EndAnimation() {
    RoundManager::Instance()->SetAnimationPlaying(false, _animationHold);
    engine::Destroy(gameObject());
}

void Item::StartEatAnimation() {
    _assignedUnit->StartEatAnimation();
}

void Item::EndEatAnimation() {
    _assignedUnit->EndEatAnimation();
}

void Item::RegisterHooks(engine::HookTable& hooks) {
    hooks.Add("StartEatAnimation", [this] { StartEatAnimation(); });
    hooks.Add("EndEatAnimation", [this] { EndEatAnimation(); });
}
