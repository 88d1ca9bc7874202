#pragma once
// A closed candy box on the table; pressing it spills its pills.
#include <memory>
#include <utility>

#include "engine/Engine.h"
#include "engine/input/PointerHandlers.h"

class Pill;
class PillData;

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
    // A varied round's box: it holds this kind, with its own counts, instead of its pill's.
    // Given before the box starts.
    void Deal(std::shared_ptr<PillData> kind) { _dealtKind = std::move(kind); }
    // A box opens whenever it is pressed: boxes lie on the table only while a round is set up.
    bool CanBeClicked() const { return true; }

    // The kind of a box template's pill, read from copies that are built and let go without
    // entering a scene; none when a template cannot be built (an error line) or holds no box,
    // pill or kind.
    static std::shared_ptr<PillData> PillKindOf(
        const engine::TemplateRef<PillContainer>& boxTemplate);

    // The kind of the pill this box holds (a varied round's, when dealt); using a box whose
    // pill has no kind is a fault.
    std::shared_ptr<PillData> KindOf() const;

  private:
    engine::TemplateRef<Pill> _pill;
    std::shared_ptr<PillData> _dealtKind;
};
