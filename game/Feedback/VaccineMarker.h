#pragma once
// Shows that a unit holds a vaccine's protection: a glow on the unit's body and a mark on its
// HUD, from the moment the vaccine is used until the change it cancels.
#include "engine/Engine.h"

class Unit;

class VaccineMarker : public engine::Component {
  public:
    void Read(engine::Fields& fields) override;
    void Start() override;
    void LateUpdate() override;

    bool Shown() const { return _shown; }

  private:
    void Show(bool shown);

    engine::Ref<Unit> _unit;
    engine::Ref<engine::GameObject> _bodyMarker;
    engine::Ref<engine::GameObject> _hudMarker;
    bool _shown = false;
};
