/*
 * Registers the candy, candy box and pop-up types with a runtime under fixed string names.
 */
#include "engine/Runtime.h"
#include "game/GameTypes.h"
#include "game/Scripts/CandyClearZone.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillContainer.h"
#include "game/Scripts/PillData.h"
#include "game/Scripts/PillInformationUI.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/PopUpManager.h"
#include "game/Scripts/TypeWriterEffect.h"
#include "game/Scripts/UIPopUp.h"

namespace game {

// The names are literals, so renaming a class does not change the name it is registered under.
void RegisterPillTypes(engine::Runtime& runtime) {
    auto& components = runtime.components();
    components.Register<CandyClearZone>("CandyClearZone");
    components.Register<PillContainer>("PillContainer");
    components.Register<PillManager>("PillManager");
    components.Register<PillInformationUI>("PillInformationUI");
    components.Register<Pill>("Pill");
    components.Register<UIPopUp>("UIPopUp");
    components.Register<PopUpManager>("PopUpManager");
    components.Register<TypeWriterEffect>("TypeWriterEffect");
    // PillData derives from engine::Asset, so it goes to the asset registry and not among the
    // components.
    runtime.assets().Register<PillData>("PillData");
}

}  // namespace game
