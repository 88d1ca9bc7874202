#pragma once
// A closed candy box on the table; pressing it spills its pills.
#include "engine/Engine.h"
#include "engine/input/PointerHandlers.h"

class Pill;

class PillContainer : public engine::Component,
                      public engine::PointerDownHandler,
                      public engine::PointerEnterHandler,
                      public engine::PointerExitHandler {
public:
    void Read(engine::Fields& fields) override;
    void Start() override;
    void OnPointerDown() override;
    void OnPointerEnter() override {}
    void OnPointerExit() override {}

    const engine::TemplateRef<Pill>& PillTemplate() const { return _pill; }

private:
    engine::TemplateRef<Pill> _pill;
};
