/*
 * Passes the one runtime to every group's registration function in turn, so a single call covers
 * all the groups; a new group needs its call added here.
 */
#include "game/GameTypes.h"

#include "engine/Runtime.h"

namespace game {

void RegisterGameTypes(engine::Runtime& runtime) {
    RegisterMatchFlowTypes(runtime);
    RegisterPillTypes(runtime);
    RegisterItemTypes(runtime);
    RegisterOpponentTypes(runtime);
    RegisterPresentationTypes(runtime);
    RegisterUiTypes(runtime);
    RegisterChannelTypes(runtime);
    RegisterShellTypes(runtime);
    RegisterChannelMenuTypes(runtime);
    RegisterSoundTypes(runtime);
    RegisterFrameworkTypes(runtime);
    RegisterFeedbackTypes(runtime);
}

}  // namespace game
