#pragma once
// One candy on the table: hovered, chosen, carried to the taker and swallowed.
#include <memory>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/PointerHandlers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

class PillData;
class Unit;

class Pill : public engine::Component,
             public engine::PointerEnterHandler,
             public engine::PointerExitHandler,
             public engine::PointerClickHandler {
  public:
    void Read(engine::Fields& fields) override;
    void Start() override;
    void OnPointerEnter() override;
    void OnPointerExit() override;
    // A click: the press began over the pill and the pointer never left it.
    void OnPointerClick() override;

    const std::shared_ptr<PillData>& AssignedPillData() const { return _pillData; }
    bool IsKillerPill() const { return _isKillerPill; }
    bool IsHealthPill() const { return _isHealthPill; }
    engine::Ref<engine::Rigidbody> RB() const { return _rb; }
    // Its swallowing has begun.
    bool IsChosen() const { return _chosen; }
    // Its effect has been seen: both sides saw what it was when it was swallowed.
    bool EffectShown() const { return _effectShown; }
    // The sides that learnt what it is from a drug test, on it or on its kind's killer.
    const std::vector<engine::Ref<Unit>>& KnownTo() const { return _knownTo; }
    void SetAsKillerPill() { _isKillerPill = true; }
    void SetAsHealthPill() { _isHealthPill = true; }
    // Spilled from a varied round's box: of the kind that box dealt. Given before it starts.
    void Deal(std::shared_ptr<PillData> kind) { _pillData = std::move(kind); }

    void ChoosePill();
    engine::Routine ChoosePillRoutine();
    engine::Routine PerformPillEffects(engine::Ref<Unit> unit);
    void ChangeMaterial();

    // The drug test aimed at this pill: the user learns whether it kills.
    void IdentifyPill();
    engine::Routine IdentifyPillRoutine();
    // The hammer aimed at this pill: it leaves the table without passing the turn.
    void DestroyPill();
    engine::Routine DestroyPillRoutine();

    engine::Ref<engine::MeshRenderer> MeshRenderer() const { return _meshRenderer; }

    // The kind a pill template holds, read from a copy that is built and let go without ever
    // entering a scene; none (after an error line) when the template cannot be built.
    static std::shared_ptr<PillData> KindOf(const engine::TemplateRef<Pill>& pillTemplate);

    // The hover, leave and click handlers act only while this holds.
    bool CanBeClicked() const;

  private:
    std::shared_ptr<PillData> _pillData;
    bool _isKillerPill = false;
    bool _isHealthPill = false;
    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<engine::MeshRenderer> _meshRenderer;
    std::shared_ptr<engine::Material> _happyPillMaterial;
    std::shared_ptr<engine::Material> _sadPillMaterial;
    bool _chosen = false;  // its swallowing has begun: nothing else moves it any more
    bool _effectShown = false;
    std::vector<engine::Ref<Unit>> _knownTo;
};
