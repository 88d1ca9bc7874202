/*
 * Handles one candy's pointer input and the three things that can happen to it: being swallowed,
 * drug-tested or struck by the hammer. A click starts the matching routine, chosen by the item in
 * the player's hand. Each routine raises the round's animation flag, which makes CanBeClicked
 * refuse further pointer input. Swallowing frees that flag itself, while the two item routines
 * leave the hold with the item for its use hook to free. The killer and health flags must be set
 * before an effect or a test reads them, and what units know of the pill is kept both here and in
 * their own lists.
 */
#include "game/Scripts/Pill.h"

#include <algorithm>

#include "engine/Content.h"
#include "engine/physics/Physics.h"
#include "game/Scripts/CameraManager.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/ItemData.h"
#include "game/Scripts/MatchEvents.h"
#include "game/Scripts/PillData.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/PostProcessingManager.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/UIPopUp.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"

namespace {

bool Holds(const std::vector<engine::Ref<Pill>>& pills, const engine::Ref<Pill>& pill) {
    return std::any_of(pills.begin(), pills.end(), [&](const engine::Ref<Pill>& known) {
        return known.Identity() == pill.Identity();
    });
}

}  // namespace

void Pill::Read(engine::Fields& fields) {
    fields.Get("_pillData", _pillData);
    fields.Get("_rb", _rb);
    fields.Get("_happyPillMaterial", _happyPillMaterial);
    fields.Get("_sadPillMaterial", _sadPillMaterial);
}

// The kind is returned as a shared pointer, so it stays valid after the built copy is let go.
std::shared_ptr<PillData> Pill::KindOf(const engine::TemplateRef<Pill>& pillTemplate) {
    auto built = engine::Runtime::Current().content().BuildTemplate(pillTemplate.name);
    if (!built || built->empty())
        return nullptr;
    const engine::Ref<Pill> pill = built->front()->GetComponent<Pill>();
    return pill ? pill->AssignedPillData() : nullptr;
}

// Needs a kind by now, from Read or Deal, because its description is read here. A player's drug
// test later replaces this text with the verdict.
void Pill::Start() {
    _meshRenderer = GetComponentInChildren<engine::MeshRenderer>();
    GetComponent<UIPopUp>()->AssignStrings("这粒糖果属于:", _pillData->description, {});
}

bool Pill::CanBeClicked() const {
    const engine::Ref<RoundManager> rounds = RoundManager::Instance();
    if (rounds->CurrentState() != RoundStates::PlayersTurn)
        return false;
    if (rounds->AnimationPlaying())
        return false;
    // With the copy-cat in hand the player's choices go to items, not pills.
    const engine::Ref<Item> inUse = UnitManager::Instance()->PlayerUnit()->CurrentlyUsingItem();
    // An empty hand passes, and so do the hammer and the drug test, since OnPointerClick aims
    // those at the pill.
    return !inUse || inUse->AssignedItemData() != ItemData::CopyCat();
}

void Pill::OnPointerEnter() {
    if (!CanBeClicked())
        return;
    _rb->SetIsKinematic(true);
    // The hovered pill freezes while the pills around it are pushed aside.
    const glm::vec3 centre = transform().position();
    for (const auto& collider : engine::Physics::OverlapSphere(centre, 0.5f)) {
        const engine::Ref<engine::Rigidbody> body =
            collider->GetComponentInParent<engine::Rigidbody>();
        // The sphere is centred on this pill, so its own collider can be among the hits and its
        // body has to be left out.
        if (body && body != _rb)
            body->AddExplosionForce(5.0f, centre, 0.5f, 2.0f);
    }
}

// The pill goes back to physics only while it could be clicked. A chosen pill moves away from
// under the pointer, and without this check that exit would release it on its way to the taker.
void Pill::OnPointerExit() {
    if (CanBeClicked())
        _rb->SetIsKinematic(false);
}

void Pill::OnPointerClick() {
    if (!CanBeClicked())
        return;
    engine::Log::Info("真正使用");
    if (const engine::Ref<Item> inUse =
            UnitManager::Instance()->PlayerUnit()->CurrentlyUsingItem()) {
        // An item in hand is aimed at the pill instead of swallowing it.
        const std::shared_ptr<ItemData> kind = inUse->AssignedItemData();
        if (kind == ItemData::Hammer()) {
            StartRoutine(DestroyPillRoutine());
        } else if (kind == ItemData::DrugTest()) {
            StartRoutine(IdentifyPillRoutine());
        }
        // With an item in hand the click ends here even if neither branch matched, so it cannot
        // fall through to swallowing.
        return;
    }
    ChoosePill();
}

void Pill::ChoosePill() {
    if (!RoundManager::Instance()->AnimationPlaying())
        StartRoutine(ChoosePillRoutine());
    // Struck from everyone's knowledge even when another animation kept it on the table.
    const engine::Ref<Pill> self(this);
    for (const auto& unit : UnitManager::Instance()->AllUnits()) {
        if (Holds(unit->KnownKillerPills(), self))
            unit->RemoveKnownKillerPill(self);
        if (Holds(unit->KnownSafePills(), self))
            unit->RemoveKnownSafePill(self);
    }
}

// Carries the pill through grab, eating and effect. The waits before the effect add up to 0.3 +
// 0.25 + 0.25 = 0.8 seconds for the player and 0.5 + 0.75 + 0.25 = 1.5 for the enemy.
engine::Routine Pill::ChoosePillRoutine() {
    const AnimationHold hold = RoundManager::Instance()->SetAnimationPlaying(true);
    // Set before the first wait: a drug test still finishing on this pill reads it to decide
    // whether to let the body loose.
    _chosen = true;
    const engine::Ref<UnitManager> units = UnitManager::Instance();
    // The taker is settled once, before the waits, so a later change of state cannot switch it
    // midway. Any state other than the player's turn counts as the enemy's.
    const engine::Ref<Unit> taker =
        RoundManager::Instance()->CurrentState() == RoundStates::PlayersTurn ? units->PlayerUnit()
                                                                             : units->EnemyUnit();
    const bool takerIsPlayer = taker == units->PlayerUnit();
    const engine::Ref<Pill> self(this);
    MatchEvents::Announce(CandyChosen{self, _pillData, taker, takerIsPlayer});
    _rb->SetIsKinematic(true);
    transform().SetPosition(taker->GrabPosition()->position());
    co_await engine::Wait(takerIsPlayer ? 0.3f : 0.5f);

    taker->StartEatAnimation();
    co_await engine::Wait(takerIsPlayer ? 0.25f : 0.75f);

    // Just the mesh is hidden for now. The object stays until the end because the effect still
    // reads its kind and flags.
    _meshRenderer->SetEnabled(false);
    taker->EndEatAnimation();
    MatchEvents::Announce(
        CandySwallowed{self, _pillData, taker, takerIsPlayer, taker->GrabPosition()->position()});
    co_await engine::Wait(0.25f);

    // A pill swallowed with the hammer in hand has no effect.
    const engine::Ref<Item> playersItem = units->PlayerUnit()->CurrentlyUsingItem();
    const engine::Ref<Item> takersItem = taker->CurrentlyUsingItem();
    if (playersItem && takersItem && takersItem->AssignedItemData() == ItemData::Hammer()) {
        co_await engine::Wait(1.0f);
    } else {
        co_await PerformPillEffects(taker);
        co_await engine::Wait(1.0f);
    }

    RoundManager::Instance()->SetAnimationPlaying(false, hold);
    // `true` passes the turn, where the hammer's removal gives `false`.
    PillManager::Instance()->RemovePill(self, true);
    engine::Destroy(gameObject());
}

// Plays the build-up, then applies one outcome. The heartbeats come at 0.5 and 1.5 seconds and the
// outcome at 2.5, so a player's pill acts about 0.8 + 2.5 = 3.3 seconds after it was chosen.
engine::Routine Pill::PerformPillEffects(engine::Ref<Unit> unit) {
    if (_pillData->influenceVeins)
        unit->IncreaseVeins();
    if (_pillData->influenceBumps)
        unit->IncreaseBumps();
    const bool isPlayer = unit == UnitManager::Instance()->PlayerUnit();
    co_await engine::Wait(0.5f);

    PostProcessingManager::Instance()->HeartbeatVolume(isPlayer);
    co_await engine::Wait(1.0f);

    PostProcessingManager::Instance()->HeartbeatVolume(isPlayer);
    co_await engine::Wait(1.0f);

    // Set before the outcome is awaited, so code that runs during the health or tolerance change
    // already sees the pill as revealed.
    _effectShown = true;
    // The killer flag wins over the health flag.
    if (_isKillerPill) {
        co_await unit->UpdateHealth(-1, HealthCause{MatchEnding::KillerCandy, _pillData.get()});
    } else if (_isHealthPill) {
        co_await unit->UpdateHealth(+1);
    } else {
        // The kind's tolerance influence counts for plain pills alone: a killer or health pill
        // leaves the meter untouched here.
        co_await unit->InfluenceToleranceRoutine(_pillData->toleranceInfluence);
    }
}

namespace {

// A two-step item aimed at a candy: its use begins.
void AimTaken(const engine::Ref<Unit>& user, const engine::Ref<Item>& item,
              const engine::Ref<Pill>& candy) {
    // Reports the item's position at the time of the call, so both routines call this before they
    // move the item or the pill.
    MatchEvents::Announce(ItemUsed{user,
                                   item,
                                   item->AssignedItemData(),
                                   user == UnitManager::Instance()->PlayerUnit(),
                                   item->transform().position(),
                                   candy,
                                   {}});
}

// Item routines pick their user by the same rule as swallowing: the player on the player's turn,
// the enemy in any other state.
engine::Ref<Unit> ActingUnit() {
    const engine::Ref<UnitManager> units = UnitManager::Instance();
    return RoundManager::Instance()->CurrentState() == RoundStates::PlayersTurn
               ? units->PlayerUnit()
               : units->EnemyUnit();
}

}  // namespace

void Pill::IdentifyPill() {
    StartRoutine(IdentifyPillRoutine());
}

engine::Routine Pill::IdentifyPillRoutine() {
    const engine::Ref<Unit> user = ActingUnit();
    const engine::Ref<Item> item = user->CurrentlyUsingItem();
    // Leaves before the animation flag is raised, so there is no hold to free.
    if (!item)
        co_return;
    AimTaken(user, item, engine::Ref<Pill>(this));
    // Its animation calls the use hook, which clears the flag with this hold and the item.
    item->HoldAnimation(RoundManager::Instance()->SetAnimationPlaying(true));
    item->PlayUseAnimation();

    _rb->SetIsKinematic(true);
    // Remembered before the pill is carried to the item, so that it can be put back afterwards.
    const glm::vec3 restingPlace = transform().position();
    const engine::Ref<Pill> self(this);
    item->AssignPill(self);
    transform().SetPosition(item->ItemOrPillSpawnPosition()->position());
    CameraManager::Instance()->SetUseItemCameraTarget(
        engine::Ref<engine::Transform>(&item->transform()), 1.0f);
    co_await engine::Wait(1.0f);

    // This list and the unit's own known lists record the same fact from two sides, so they are
    // updated together.
    _knownTo.push_back(user);
    if (_isKillerPill) {
        user->AddKnownKillerPill(self);
        // A kind holds at most one killer, so the rest of its kind are safe.
        const std::vector<engine::Ref<Pill>> onTable = PillManager::Instance()->CurrentPills();
        // With three pills of one kind on the table, testing the killer teaches the user one
        // killer and two safe pills. Testing a safe one teaches just that pill, as the others may
        // still kill.
        for (const auto& other : onTable) {
            if (other && !(other == self) && other->_pillData == _pillData) {
                user->AddKnownSafePill(other);
                other->_knownTo.push_back(user);
            }
        }
    } else {
        user->AddKnownSafePill(self);
    }
    // An enemy's test leaves the text alone, so the player is not shown what the enemy learnt.
    if (user == UnitManager::Instance()->PlayerUnit())
        GetComponent<UIPopUp>()->AssignStrings("这粒糖果是:", _isKillerPill ? "致命" : "安全", {});
    // Put back half a unit above its old place while still kinematic, so it hangs there until the
    // body is released and then drops.
    transform().SetPosition(restingPlace + glm::vec3(0.0f, 0.5f, 0.0f));
    co_await engine::Wait(1.0f);

    // The hook has freed the flag by now; a pill chosen since is the taker's to hold.
    if (!_chosen)
        _rb->SetIsKinematic(false);
}

void Pill::DestroyPill() {
    StartRoutine(DestroyPillRoutine());
}

// The pill is destroyed a frame after the blow begins, so the hold has to stay with the hammer,
// which outlasts it. No effect is performed on this path, and EffectShown stays false.
engine::Routine Pill::DestroyPillRoutine() {
    const engine::Ref<Unit> user = ActingUnit();
    const engine::Ref<Item> hammer = user->CurrentlyUsingItem();
    if (!hammer)
        co_return;
    AimTaken(user, hammer, engine::Ref<Pill>(this));
    // The hammer's use hook clears the flag with this hold, and its unit's item in use.
    hammer->HoldAnimation(RoundManager::Instance()->SetAnimationPlaying(true));
    hammer->PlayUseAnimation();
    CameraManager::Instance()->SetUseItemCameraTarget(
        engine::Ref<engine::Transform>(&hammer->transform()), 1.0f);
    const engine::Ref<Pill> self(this);
    // Here the item goes to the pill; in the drug test the pill goes to the item.
    hammer->transform().SetPosition(transform().position());
    hammer->AssignPill(self);
    co_await engine::NextFrame();

    // Every unit forgets the pill before it is destroyed, so no known list keeps a reference to
    // it.
    for (const auto& unit : UnitManager::Instance()->AllUnits()) {
        unit->RemoveKnownKillerPill(self);
        unit->RemoveKnownSafePill(self);
    }
    PillManager::Instance()->RemovePill(self, false);
    engine::Destroy(gameObject());
}

// Needs the renderer that Start finds. A health pill gets the happy material, like a safe one.
void Pill::ChangeMaterial() {
    _meshRenderer->SetMaterial(_isKillerPill ? _sadPillMaterial : _happyPillMaterial);
}
