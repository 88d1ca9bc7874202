#include "game/Scripts/Pill.h"

#include <algorithm>

#include "engine/Content.h"
#include "engine/physics/Physics.h"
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

std::shared_ptr<PillData> Pill::KindOf(const engine::TemplateRef<Pill>& pillTemplate) {
    auto built = engine::Runtime::Current().content().BuildTemplate(pillTemplate.name);
    if (!built || built->empty())
        return nullptr;
    const engine::Ref<Pill> pill = built->front()->GetComponent<Pill>();
    return pill ? pill->AssignedPillData() : nullptr;
}

void Pill::Start() {
    _meshRenderer = GetComponentInChildren<engine::MeshRenderer>();
    GetComponent<UIPopUp>()->AssignStrings("这粒糖果属于:", _pillData->description, {});
}

bool Pill::CommonGuard() const {
    const engine::Ref<RoundManager> rounds = RoundManager::Instance();
    if (rounds->CurrentState() != RoundStates::PlayersTurn)
        return false;
    if (rounds->AnimationPlaying())
        return false;
    // Only the copy-cat in use keeps the pointer off the pills; that test comes with the item
    // use, so with no item in use the guard holds.
    return true;
}

void Pill::OnPointerEnter() {
    if (!CommonGuard())
        return;
    _rb->SetIsKinematic(true);
    // The hovered pill freezes while the pills around it are pushed aside.
    const glm::vec3 centre = transform().position();
    for (const auto& collider : engine::Physics::OverlapSphere(centre, 0.5f)) {
        const engine::Ref<engine::Rigidbody> body =
            collider->GetComponentInParent<engine::Rigidbody>();
        if (body && body != _rb)
            body->AddExplosionForce(5.0f, centre, 0.5f, 2.0f);
    }
}

void Pill::OnPointerExit() {
    isExit = true;
    if (CommonGuard())
        _rb->SetIsKinematic(false);
}

void Pill::OnPointerUp() {
    // A release counts only if the pointer has not left the pill since the last one.
    if (isExit) {
        isExit = false;
        return;
    }
    if (!CommonGuard())
        return;
    engine::Log::Info("真正使用");
    if (UnitManager::Instance()->PlayerUnit()->CurrentlyUsingItem()) {
        // The hammer and the drug test act on the pill here; they come with the item use.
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

engine::Routine Pill::ChoosePillRoutine() {
    RoundManager::Instance()->SetAnimationPlaying(true);
    const engine::Ref<UnitManager> units = UnitManager::Instance();
    const engine::Ref<Unit> taker =
        RoundManager::Instance()->CurrentState() == RoundStates::PlayersTurn ? units->PlayerUnit()
                                                                             : units->EnemyUnit();
    const bool takerIsPlayer = taker == units->PlayerUnit();
    _rb->SetIsKinematic(true);
    transform().SetPosition(taker->GrabPosition()->position());
    co_await engine::Wait(takerIsPlayer ? 0.3f : 0.5f);

    taker->StartEatAnimation();
    co_await engine::Wait(takerIsPlayer ? 0.25f : 0.75f);

    _meshRenderer->SetEnabled(false);
    taker->EndEatAnimation();
    co_await engine::Wait(0.25f);

    // A pill swallowed under the hammer has no effect; that test comes with the item use, so
    // with no item in use the effects always run.
    co_await PerformPillEffects(taker);
    co_await engine::Wait(1.0f);

    RoundManager::Instance()->SetAnimationPlaying(false);
    PillManager::Instance()->RemovePill(engine::Ref<Pill>(this), true);
    engine::Destroy(gameObject());
}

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

    // The killer flag wins over the health flag.
    if (_isKillerPill) {
        co_await unit->UpdateHealth(-1);
    } else if (_isHealthPill) {
        co_await unit->UpdateHealth(+1);
    } else {
        co_await unit->InfluenceToleranceRoutine(_pillData->toleranceInfluence);
    }
}

void Pill::ChangeMaterial() {
    _meshRenderer->SetMaterial(_isKillerPill ? _sadPillMaterial : _happyPillMaterial);
}
