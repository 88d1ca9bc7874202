#pragma once
// "思考中" beside the opponent's status while it is thinking: in its turn, whenever no candy
// or item of its is under way. The dots after it count up so the wait reads as work; the
// label is written in the current language every frame it shows.
#include "engine/Engine.h"
#include "engine/ui/Text.h"

class ThinkingIndicator : public engine::Component {
  public:
    void Read(engine::Fields& fields) override;
    void Start() override;
    void LateUpdate() override;

    bool Shown() const { return _shown; }

  private:
    void Show(bool shown);

    engine::Ref<engine::GameObject> _indicator;
    engine::Ref<engine::Text> _label;
    bool _shown = false;
    float _age = 0.0f;
};
