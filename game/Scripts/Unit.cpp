#include "game/Scripts/Unit.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

#include "engine/Content.h"
#include "game/Framework/ListExtensions.h"
#include "game/Scripts/Bump.h"
#include "game/Scripts/CameraManager.h"
#include "game/Scripts/EnemyAI.h"
#include "game/Scripts/HealthIcon.h"
#include "game/Scripts/InventorySlot.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/ItemData.h"
#include "game/Scripts/ItemManager.h"
#include "game/Scripts/PillData.h"
#include "game/Scripts/PostProcessingManager.h"
#include "game/Scripts/Reviver.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/ToleranceIcon.h"
#include "game/Scripts/UnitManager.h"
#include "game/channel/Constant.h"

namespace {

constexpr const char* kVeinAlbedo = "_DetailAlbedoMapScale";
constexpr const char* kVeinNormal = "_DetailNormalMapScale";
// Upper bound on the body material slots that receive veins. Update takes the smaller of this and
// the real slot count, so a mesh with fewer slots is not overrun.
constexpr std::size_t kVeinBodyMaterials = 4;

// An offer lays out this many options; a unit takes at most kPicksPerOffer of them and is
// offered nothing once it holds kMostItemsHeld.
constexpr std::size_t kOptionsPerOffer = 4;
constexpr std::int32_t kPicksPerOffer = 2;
constexpr std::size_t kMostItemsHeld = 5;

// Both detail strengths get the same value, so the veins' colour and relief grow in step.
void WriteVeins(engine::Material& material, float veins) {
    material.SetFloat(kVeinAlbedo, veins);
    material.SetFloat(kVeinNormal, veins);
}

// Removes every occurrence, by identity, so a pill that left the table is never left behind.
void RemoveEvery(std::vector<engine::Ref<Pill>>& pills, const engine::Ref<Pill>& pill) {
    std::erase_if(
        pills, [&](const engine::Ref<Pill>& known) { return known.Identity() == pill.Identity(); });
}

}  // namespace

void Unit::Read(engine::Fields& fields) {
    // The authored tolerance and health are the maxima; Start derives the current values from
    // them.
    fields.Get("_tolerance", _tolerance);
    fields.Get("_health", _health);
    fields.Get("_characterAnimator", _characterAnimator);
    fields.Get("_grabPosition", _grabPosition);
    fields.Get("_useItemPosition", _useItemPosition);
    fields.Get("_trayAnim", _trayAnim);
    fields.Get("_itemOptionTransforms", _itemOptionTransforms);
    fields.Get("_healthIconTemplate", _healthIconTemplate);
    fields.Get("_healthIconsParent", _healthIconsParent);
    fields.Get("_toleranceIconTemplate", _toleranceIconTemplate);
    fields.Get("_toleranceIconsParent", _toleranceIconsParent);
    fields.Get("_characterSkinMeshRenderer", _characterSkinMeshRenderer);
    fields.Get("_eyeSkinMeshRenderers", _eyeSkinMeshRenderers);
    fields.Get("_eyeMaterial", _eyeMaterial);
    fields.Get("_vaccineTransform", _vaccineTransform);
}

void Unit::Start() {
    // A random point in the idle loop, so the two units do not idle in step.
    _characterAnimator->Play("Patient_Idle", 0, engine::Random::value());
    CreateInstancesOfMaterials();
    // One icon for each point of the maximum. The loop counts to _tolerance because
    // _currentTolerance is not set until ResetTolerance below.
    for (std::int32_t i = 0; i < _tolerance; ++i) {
        AssignToleranceIcon(
            engine::Instantiate(_toleranceIconTemplate, _toleranceIconsParent.Get()));
    }
    // Must come before the loop, which counts up to the current health.
    _currentHealth = _health;
    for (std::int32_t i = 0; i < _currentHealth; ++i) {
        AssignHealthIcon(engine::Instantiate(_healthIconTemplate, _healthIconsParent.Get()));
    }
    // Last, because it refreshes the tolerance icons, which have to exist by then.
    ResetTolerance();
}

void Unit::Update() {
    // The veins climb by 0.1 per second, so going from 0.2 to a target of 0.5 takes about 3
    // seconds. The last step may pass the target by a fraction of a frame's worth; the next Update
    // then sets _currentVeins to the target exactly.
    if (_currentVeinsTarget > _currentVeins) {
        _currentVeins += 0.1f * engine::Time::deltaTime();
        if (_eyeMaterial)
            WriteVeins(*_eyeMaterial, _currentVeins);
        const auto body = _characterSkinMeshRenderer->materials();
        for (std::size_t i = 0; i < std::min(kVeinBodyMaterials, body.size()); ++i) {
            if (body[i])
                WriteVeins(*body[i], _currentVeins);
        }
    } else {
        _currentVeins = _currentVeinsTarget;
    }
}

// Compared with the manager's player unit on each call and not stored, so the answer follows the
// manager.
bool Unit::IsPlayer() const {
    return UnitManager::Instance()->PlayerUnit() == this;
}

void Unit::RefreshHealthIcons() {
    for (std::size_t i = 0; i < _healthIcons.size(); ++i) {
        // The first _currentHealth icons are on and the rest off: with three icons and a health of
        // 2, indices 0 and 1 are on. The cast to a signed type matters, since in an unsigned
        // comparison a negative health would become a huge number and light the whole row.
        _healthIcons[i]->SetState(static_cast<std::int64_t>(i) < _currentHealth);
    }
}

void Unit::RefreshToleranceIcons() {
    for (std::size_t i = 0; i < _toleranceIcons.size(); ++i) {
        // Same index rule as the health row. The meter can be below zero here, because
        // InfluenceToleranceRoutine caps only its upper end; the signed comparison then turns the
        // whole row off.
        _toleranceIcons[i]->SetState(static_cast<std::int64_t>(i) < _currentTolerance);
    }
}

engine::Routine Unit::UpdateHealth(std::int32_t healthAmountChange) {
    return UpdateHealth(healthAmountChange, HealthCause{});
}

// These routines usually run nested on the swallowed pill's object; should this unit be
// destroyed meanwhile, the scheduler ends them with it.
engine::Routine Unit::UpdateHealth(std::int32_t healthAmountChange, HealthCause cause) {
    const bool isPlayer = IsPlayer();
    const bool loss = healthAmountChange < 0;
    // Fatal as far as the unit knows now; a loss that starts while another is under way can
    // still bring it to 0, and the unit dies then (ApplyHealth).
    const bool fatal = loss && !_dead && _currentHealth + healthAmountChange < 1;
    if (fatal)
        Dies(isPlayer, cause);

    if (loss && isPlayer) {
        co_await PostProcessingManager::Instance()->DeathVolume(fatal, true);
        co_await engine::Wait(0.5f);
    } else if (loss && fatal) {
        // Loads the end scene; what follows runs in that frame and is never seen.
        co_await DeathRoutine(false);
    } else if (loss && !_dead) {
        _characterAnimator->SetBool("FallDown", true);
        co_await engine::Wait(1.0f);
        Reviver::Instance()->Activate();
        co_await engine::Wait(4.25f);
        Reviver::Instance()->DeActivate();
        co_await engine::Wait(0.5f);
        _characterAnimator->SetBool("FallDown", false);
        co_await engine::Wait(3.0f);
    }

    const std::int32_t before = _currentHealth;
    ApplyHealth(_currentHealth + healthAmountChange, cause);
    CameraManager::Instance()->ChangeCameraType(isPlayer ? CameraType::PlayerHealthView
                                                         : CameraType::EnemyHealthView);
    co_await engine::Wait(1.0f);
    RefreshHealthIcons();
    if (!fatal) {
        MatchEvents::Announce(HealthChanged{engine::Ref<Unit>(this), isPlayer, before,
                                            _currentHealth, healthAmountChange});
    }
    if (loss)
        ResetTolerance();
    CameraManager::Instance()->EndHealthView(isPlayer ? CameraType::PlayerHealthView
                                                      : CameraType::EnemyHealthView);
}

engine::Routine Unit::InfluenceToleranceRoutine(std::int32_t toleranceInfluence) {
    const bool isPlayer = IsPlayer();
    // The vaccine cancels this one change, whatever its sign.
    if (_hasVaccine) {
        _hasVaccine = false;
        MatchEvents::Announce(
            VaccineCancelled{engine::Ref<Unit>(this), isPlayer, toleranceInfluence});
        co_return;
    }
    const std::int32_t before = _currentTolerance;
    _currentTolerance = std::min(_currentTolerance + toleranceInfluence, _tolerance);
    RefreshToleranceIcons();
    MatchEvents::Announce(
        SweetnessChanged{engine::Ref<Unit>(this), isPlayer, before, _currentTolerance});
    co_await engine::Wait(0.5f);
    // The health loss ends by refilling the meter.
    if (_currentTolerance <= 0) {
        MatchEvents::Announce(SweetnessRanOut{engine::Ref<Unit>(this), isPlayer});
        co_await UpdateHealth(-1, HealthCause{MatchEnding::Sweetness, nullptr});
    }
}

void Unit::ResetTolerance() {
    _currentTolerance = _tolerance;
    RefreshToleranceIcons();
}

void Unit::ApplyHealth(std::int32_t health, HealthCause cause) {
    _currentHealth = std::clamp(health, 0, std::max(_health, 0));
    // Whatever brought it to 0, the unit dies, once.
    if (_currentHealth == 0 && !_dead) {
        const bool isPlayer = IsPlayer();
        Dies(isPlayer, cause);
        StartRoutine(DeathRoutine(isPlayer));
    }
}

void Unit::Dies(bool isPlayer, HealthCause cause) {
    _dead = true;
    MatchEvents::Announce(LastDeath{engine::Ref<Unit>(this), isPlayer, cause.ending, cause.candy});
}

engine::Routine Unit::DeathRoutine(bool isPlayer) {
    if (!isPlayer) {
        _characterAnimator->SetBool("Dead", true);
        co_await engine::Wait(1.25f);
    }
    co_await PostProcessingManager::Instance()->DeathVolume(true, isPlayer);
}

void Unit::CHICK_AddHealth(std::int32_t healthAmountChange) {
    // The limit is fixed at 3, whatever the unit's maximum.
    if (_currentHealth > 3) {
        Constant::instance->showTip("甜腻值已满，无需增加");
        return;
    }
    const engine::Ref<Unit> self(this);
    Constant::instance->openVideo([self, healthAmountChange] {
        if (!self || !(UnitManager::Instance()->PlayerUnit() == self))
            return;
        Unit& unit = *self;
        unit.ApplyHealth(unit._currentHealth + healthAmountChange, HealthCause{});
        unit.RefreshHealthIcons();
        if (healthAmountChange < 0)
            unit.ResetTolerance();
    });
}

std::shared_ptr<ItemData> Unit::CurrentlyUsingItemData() const {
    // Needs an item in use; CopyItem empties _currentlyUsingItem when it finishes.
    return _currentlyUsingItem->AssignedItemData();
}

std::size_t Unit::ItemsHeld() const {
    // An item taken up but not yet aimed can still go back to a slot, so it counts; once its use
    // has begun (a hammer on its way to the last candy) it is spent.
    const bool inHand =
        _currentlyUsingItem && _currentlyUsingItem->CanBePutBack() &&
        std::none_of(_chosenItems.begin(), _chosenItems.end(),
                     [&](const engine::Ref<Item>& held) { return held == _currentlyUsingItem; });
    return _chosenItems.size() + (inHand ? 1 : 0);
}

void Unit::SpawnItemChoices() {
    _hasChosenItemOption = false;
    _numberOfItemsChosen = 0;
    // A kind whose asset could not be read is none here: it is left out of the draw.
    std::vector<std::shared_ptr<ItemData>> kinds;
    for (const auto& kind : ItemManager::Instance()->AvailableItems()) {
        if (kind && kind->itemObject)
            kinds.push_back(kind);
    }
    if (kinds.empty() && !_noKindsTold) {
        engine::Log::Error("the item manager has no item kinds to offer");
        _noKindsTold = true;
    }
    if (ItemsHeld() < kMostItemsHeld && !kinds.empty()) {
        const engine::Ref<Unit> self(this);
        for (std::size_t i = 0; i < kOptionsPerOffer; ++i) {
            // The same kind may come up more than once.
            const std::shared_ptr<ItemData> kind = Framework::ListExtensions::ChooseRandom(kinds);
            engine::Log::Info(kind->itemObject.name + "随机生成");
            const engine::Ref<engine::Transform> point = i < _itemOptionTransforms.size()
                                                             ? _itemOptionTransforms[i]
                                                             : engine::Ref<engine::Transform>();
            const engine::Ref<Item> option = engine::Instantiate(kind->itemObject, point.Get());
            // A template that cannot be built (told once by the content) leaves its place empty.
            if (!option)
                continue;
            if (!option->AssignedItemData()) {
                engine::Log::Error("item template '" + kind->itemObject.name +
                                   "' has no item kind; the option is left out");
                engine::Destroy(option->gameObject());
                continue;
            }
            option->SetUpUnit(self);
            option->transform().SetPosition(point->position());
            _itemsOptions.push_back(option);
        }
    }
    _trayAnim->SetBool("Open", true);
    const engine::Ref<RoundManager> rounds = RoundManager::Existing();
    const bool reward = rounds && rounds->CurrentState() == RoundStates::rewardTime;
    MatchEvents::Announce(OfferOpened{engine::Ref<Unit>(this), IsPlayer(), reward,
                                      _trayAnim->transform().position()});
    // Holding all it can, or with nothing to lay out, the unit gets an empty tray that closes
    // by itself.
    if (ItemsHeld() >= kMostItemsHeld || _itemsOptions.empty())
        StartRoutine(CloseTrayRoutine());
}

bool Unit::TakeOption(const engine::Ref<Item>& chosenItem) {
    MatchEvents::Announce(OptionTaken{engine::Ref<Unit>(this), chosenItem, IsPlayer(),
                                      chosenItem->transform().position()});
    _chosenItems.push_back(chosenItem);
    const auto option = std::find_if(
        _itemsOptions.begin(), _itemsOptions.end(),
        [&](const engine::Ref<Item>& o) { return o.Identity() == chosenItem.Identity(); });
    if (option != _itemsOptions.end())
        _itemsOptions.erase(option);
    ++_numberOfItemsChosen;
    AssignToEmptyInventory(chosenItem);
    if (_numberOfItemsChosen < kPicksPerOffer && ItemsHeld() < kMostItemsHeld)
        return false;

    _hasChosenItemOption = true;
    for (const auto& left : _itemsOptions) {
        if (left)
            engine::Destroy(left->gameObject());
    }
    _itemsOptions.clear();
    _trayAnim->SetBool("Open", false);
    MatchEvents::Announce(OfferClosed{engine::Ref<Unit>(this), IsPlayer()});
    return true;
}

void Unit::AddItem(const engine::Ref<Item>& chosenItem) {
    // The later unit to close its offer starts the next round's set-up.
    if (TakeOption(chosenItem))
        RoundManager::Instance()->CanSwitchToSetUpState();
}

void Unit::AddItemReward(const engine::Ref<Item>& chosenItem) {
    // Closing a reward offer leads back to the player's turn and never asks for a new round.
    if (TakeOption(chosenItem))
        StartRoutine(_enumerator());
}

engine::Routine Unit::_enumerator() {
    co_await engine::Wait(0.5f);
    // Only an offer still open comes back to the turn: one the round has moved past stays past.
    if (RoundManager::Instance()->CurrentState() == RoundStates::rewardTime)
        RoundManager::Instance()->PlayersTurn();
}

engine::Routine Unit::CloseTrayRoutine() {
    // A reward offer interrupts the player's turn; the next round is not this offer's business.
    const bool rewardOffer = RoundManager::Instance()->CurrentState() == RoundStates::rewardTime;
    co_await engine::Wait(1.5f);
    _hasChosenItemOption = true;
    _itemsOptions.clear();
    _trayAnim->SetBool("Open", false);
    MatchEvents::Announce(OfferClosed{engine::Ref<Unit>(this), IsPlayer()});
    if (rewardOffer) {
        co_await _enumerator();
        co_return;
    }
    RoundManager::Instance()->CanSwitchToSetUpState();
}

engine::Routine Unit::CopyItem(engine::Ref<Item> chosenItem, engine::Ref<Unit> unit) {
    const engine::Ref<Item> copyCat = _currentlyUsingItem;
    MatchEvents::Announce(ItemUsed{engine::Ref<Unit>(this),
                                   copyCat,
                                   copyCat->AssignedItemData(),
                                   IsPlayer(),
                                   copyCat->transform().position(),
                                   {},
                                   chosenItem});
    const AnimationHold hold = RoundManager::Instance()->SetAnimationPlaying(true);
    copyCat->HoldAnimation(hold);
    copyCat->PlayUseAnimation();
    CameraManager::Instance()->SetUseItemCameraTarget(
        engine::Ref<engine::Transform>(&copyCat->transform()), 1.0f);

    // A new item of the aimed one's kind; the aimed item stays with its owner.
    const engine::Ref<engine::GameObject> copyObject =
        engine::InstantiateCopy(chosenItem->gameObject());
    const engine::Ref<Item> copy = copyObject ? copyObject->GetComponent<Item>() : nullptr;
    if (copy) {
        copy->SetUpUnit(unit);
        _chosenItems.push_back(copy);
        copy->transform().SetPosition(copyCat->ItemOrPillSpawnPosition()->position());
        copy->transform().SetLocalScale(glm::vec3(0.5f));
    }
    co_await engine::Wait(2.0f);

    if (copy) {
        copy->transform().SetLocalScale(glm::vec3(1.0f));
        AssignToEmptyInventory(copy);
    }
    if (copyCat)
        engine::Destroy(copyCat->gameObject(), 2.0f);
    _currentlyUsingItem = nullptr;
    RoundManager::Instance()->SetAnimationPlaying(false, hold);
}

// Takes the item out of the held list and the slots without destroying it. An item not in the list
// skips the erase, but the slots are still told.
void Unit::RemoveItem(const engine::Ref<Item>& chosenItem) {
    const auto held = std::find_if(
        _chosenItems.begin(), _chosenItems.end(),
        [&](const engine::Ref<Item>& i) { return i.Identity() == chosenItem.Identity(); });
    if (held != _chosenItems.end())
        _chosenItems.erase(held);
    RemoveItemFromInventory(chosenItem);
    engine::Log::Info("remove");
}

void Unit::AssignToEmptyInventory(const engine::Ref<Item>& item) {
    // With every slot taken the item stays where it is, still held.
    for (const auto& slot : _inventorySlots) {
        // The first free slot in list order wins.
        if (!slot->AssignedItem()) {
            slot->AssignItem(item);
            return;
        }
    }
}

void Unit::RemoveItemFromInventory(const engine::Ref<Item>& item) {
    // The holder is not looked up; each slot gets the call.
    for (const auto& slot : _inventorySlots)
        slot->RemoveItem(item);
}

void Unit::RemoveKnownSafePill(const engine::Ref<Pill>& pill) {
    RemoveEvery(_knownSafePills, pill);
}

void Unit::RemoveKnownKillerPill(const engine::Ref<Pill>& pill) {
    RemoveEvery(_knownKillerPills, pill);
}

void Unit::CreateInstancesOfMaterials() {
    // Without an authored eye material there is nothing to copy, and Update skips the eyes as
    // well.
    if (!_eyeMaterial)
        return;
    // Update writes vein strengths into this material, so the unit works on its own copy and
    // leaves the authored one unchanged.
    _eyeMaterial = _eyeMaterial->Copy();
    // Only the enemy shows the veins in its eyes; the player's copy is driven unseen.
    if (!GetComponent<EnemyAI>())
        return;
    for (const auto& eye : _eyeSkinMeshRenderers)
        eye->SetMaterial(_eyeMaterial);
}

void Unit::IncreaseBumps() {
    // Chosen afresh on each call, so the same bump can grow several times.
    Framework::ListExtensions::ChooseRandom(_bumps)->IncreaseBumpScale();
}

void Unit::StartEatAnimation() {
    _characterAnimator->SetBool("Eat", true);
    _characterAnimator->SetFloat("IdleOffset", engine::Random::value());
}

void Unit::EndEatAnimation() {
    _characterAnimator->SetBool("Eat", false);
}

void Unit::RegisterHooks(engine::HookTable& hooks) {
    // For an authored control; its argument is the amount.
    hooks.Add("CHICK_AddHealth", [this](const std::string& argument) {
        std::int32_t amount = 0;
        // Parsing stops at the first character that does not fit, and the check below also demands
        // that the whole text was used. "2" and "-1" pass; "2x", "+2", an empty text and a number
        // too large for 32 bits are logged and change nothing.
        const auto [end, fault] =
            std::from_chars(argument.data(), argument.data() + argument.size(), amount);
        if (fault != std::errc() || end != argument.data() + argument.size()) {
            engine::Log::Error("CHICK_AddHealth needs a whole number, not '" + argument + "'");
            return;
        }
        CHICK_AddHealth(amount);
    });
}
