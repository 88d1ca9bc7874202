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
#include "game/Scripts/PostProcessingManager.h"
#include "game/Scripts/Reviver.h"
#include "game/Scripts/ToleranceIcon.h"
#include "game/Scripts/UnitManager.h"
#include "game/channel/Constant.h"

namespace {

constexpr const char* kVeinAlbedo = "_DetailAlbedoMapScale";
constexpr const char* kVeinNormal = "_DetailNormalMapScale";
constexpr std::size_t kVeinBodyMaterials = 4;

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
    for (std::int32_t i = 0; i < _tolerance; ++i) {
        AssignToleranceIcon(
            engine::Instantiate(_toleranceIconTemplate, _toleranceIconsParent.Get()));
    }
    _currentHealth = _health;
    for (std::int32_t i = 0; i < _currentHealth; ++i) {
        AssignHealthIcon(engine::Instantiate(_healthIconTemplate, _healthIconsParent.Get()));
    }
    ResetTolerance();
}

void Unit::Update() {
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

bool Unit::IsPlayer() const {
    return UnitManager::Instance()->PlayerUnit() == this;
}

void Unit::RefreshHealthIcons() {
    for (std::size_t i = 0; i < _healthIcons.size(); ++i) {
        _healthIcons[i]->SetState(static_cast<std::int64_t>(i) < _currentHealth);
    }
}

void Unit::RefreshToleranceIcons() {
    for (std::size_t i = 0; i < _toleranceIcons.size(); ++i) {
        _toleranceIcons[i]->SetState(static_cast<std::int64_t>(i) < _currentTolerance);
    }
}

// These routines usually run nested on the swallowed pill's object, so after each wait they
// make sure this unit is still there.
engine::Routine Unit::UpdateHealth(std::int32_t healthAmountChange) {
    const engine::Ref<Unit> self(this);
    const bool isPlayer = IsPlayer();
    const bool loss = healthAmountChange < 0;
    const bool fatal = loss && _currentHealth + healthAmountChange < 1;

    if (loss && isPlayer) {
        co_await PostProcessingManager::Instance()->DeathVolume(fatal);
        co_await engine::Wait(0.5f);
        if (!self)
            co_return;
    } else if (loss && fatal) {
        _characterAnimator->SetBool("Dead", true);
        co_await engine::Wait(1.25f);
        if (!self)
            co_return;
        // Loads the end scene; what follows runs in that frame and is never seen.
        co_await PostProcessingManager::Instance()->DeathVolume(true);
        if (!self)
            co_return;
    } else if (loss) {
        _characterAnimator->SetBool("FallDown", true);
        co_await engine::Wait(1.0f);
        if (!self)
            co_return;
        Reviver::Instance()->Activate();
        co_await engine::Wait(4.25f);
        if (!self)
            co_return;
        Reviver::Instance()->DeActivate();
        co_await engine::Wait(0.5f);
        if (!self)
            co_return;
        _characterAnimator->SetBool("FallDown", false);
        co_await engine::Wait(3.0f);
        if (!self)
            co_return;
    }

    _currentHealth = std::min(_currentHealth + healthAmountChange, _health);
    CameraManager::Instance()->ChangeCameraType(isPlayer ? CameraType::PlayerHealthView
                                                         : CameraType::EnemyHealthView);
    co_await engine::Wait(1.0f);
    if (!self)
        co_return;
    RefreshHealthIcons();
    if (loss)
        ResetTolerance();
}

engine::Routine Unit::InfluenceToleranceRoutine(std::int32_t toleranceInfluence) {
    const engine::Ref<Unit> self(this);
    // The vaccine cancels this one change, whatever its sign.
    if (_hasVaccine) {
        _hasVaccine = false;
        co_return;
    }
    _currentTolerance = std::min(_currentTolerance + toleranceInfluence, _tolerance);
    RefreshToleranceIcons();
    co_await engine::Wait(0.5f);
    if (!self)
        co_return;
    // The health loss ends by refilling the meter.
    if (_currentTolerance <= 0)
        co_await UpdateHealth(-1);
}

void Unit::ResetTolerance() {
    _currentTolerance = _tolerance;
    RefreshToleranceIcons();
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
        unit._currentHealth = std::min(unit._currentHealth + healthAmountChange, unit._health);
        unit.RefreshHealthIcons();
        if (healthAmountChange < 0)
            unit.ResetTolerance();
    });
}

void Unit::RemoveKnownSafePill(const engine::Ref<Pill>& pill) {
    RemoveEvery(_knownSafePills, pill);
}

void Unit::RemoveKnownKillerPill(const engine::Ref<Pill>& pill) {
    RemoveEvery(_knownKillerPills, pill);
}

void Unit::CreateInstancesOfMaterials() {
    if (!_eyeMaterial)
        return;
    _eyeMaterial = _eyeMaterial->Copy();
    // Only the enemy shows the veins in its eyes; the player's copy is driven unseen.
    if (!GetComponent<EnemyAI>())
        return;
    for (const auto& eye : _eyeSkinMeshRenderers)
        eye->SetMaterial(_eyeMaterial);
}

void Unit::IncreaseBumps() {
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
        const auto [end, fault] =
            std::from_chars(argument.data(), argument.data() + argument.size(), amount);
        if (fault != std::errc() || end != argument.data() + argument.size()) {
            engine::Log::Error("CHICK_AddHealth needs a whole number, not '" + argument + "'");
            return;
        }
        CHICK_AddHealth(amount);
    });
}
