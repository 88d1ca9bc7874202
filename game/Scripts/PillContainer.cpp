/*
 * Opens a box of candies when it is pressed: it spawns the pills, hands out the killer and health
 * roles, registers each pill with PillManager and then removes itself. The kind sets the counts
 * and the text; a dealt kind goes before the one in the pill template.
 */
#include "game/Scripts/PillContainer.h"

#include "engine/Content.h"
#include "game/Scripts/MatchEvents.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillData.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/UIPopUp.h"

void PillContainer::Read(engine::Fields& fields) {
    fields.Get("_pill", _pill);
}

void PillContainer::Start() {
    GetComponent<UIPopUp>()->AssignStrings("这个容器里装有：", KindOf()->description, {});
}

// With five pills, one killer and two health pills, the spawn order is killer, health, health,
// safe, safe. If the killers outnumber the pills, every pill is a killer and the surplus is
// dropped.
void PillContainer::OnPointerDown() {
    const std::shared_ptr<PillData> kind = KindOf();
    std::int32_t killersToAssign = kind->numberOfDeathPills;
    std::int32_t healthPillsToAssign = kind->numberOfHealthPills;
    const glm::vec3 centre = transform().position();
    const glm::quat rotation = transform().rotation();
    for (std::int32_t i = 0; i < kind->numberOfPills; ++i) {
        const glm::vec3 offset = 0.15f * engine::Random::onUnitSphere();
        const engine::Ref<Pill> pill = engine::Instantiate(_pill, centre + offset, rotation);
        if (_dealtKind)
            pill->Deal(_dealtKind);
        PillManager::Instance()->AddPill(pill);
        // The pills tumble out of the opened box.
        pill->RB()->AddExplosionForce(0.25f, centre, 0.5f, 1.0f);
        // Killers first, then health pills; the rest stay safe.
        if (killersToAssign > 0) {
            pill->SetAsKillerPill();
            --killersToAssign;
        } else if (healthPillsToAssign > 0) {
            pill->SetAsHealthPill();
            --healthPillsToAssign;
        }
    }
    // By now every pill is registered and has its role, and the box still exists for the listeners
    // and the turn check.
    MatchEvents::Announce(BoxOpened{engine::Ref<PillContainer>(this), kind, centre});
    PillManager::Instance()->CheckIfPlayersTurn(engine::Ref<PillContainer>(this));
    engine::Destroy(gameObject());
}

// Without a dealt kind each call builds the template again, so OnPointerDown keeps the result.
std::shared_ptr<PillData> PillContainer::KindOf() const {
    if (_dealtKind)
        return _dealtKind;
    const std::shared_ptr<PillData> kind = Pill::KindOf(_pill);
    if (!kind)
        throw engine::MissingReference(Describe() + ": its pill template holds no kind");
    return kind;
}

// Unlike KindOf, this returns null instead of throwing when there is no kind.
std::shared_ptr<PillData> PillContainer::PillKindOf(
    const engine::TemplateRef<PillContainer>& boxTemplate) {
    auto built = engine::Runtime::Current().content().BuildTemplate(boxTemplate.name);
    if (!built || built->empty())
        return nullptr;
    const engine::Ref<PillContainer> box = built->front()->GetComponent<PillContainer>();
    if (!box || !box->PillTemplate())
        return nullptr;
    return Pill::KindOf(box->PillTemplate());
}
