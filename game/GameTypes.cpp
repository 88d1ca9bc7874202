/*
 * Hands one runtime to each group's register function in turn; a new group needs its call added
 * here besides its declaration in the header.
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
    RegisterChannelTypes(runtime);
    RegisterShellTypes(runtime);
    RegisterChannelMenuTypes(runtime);
    RegisterSoundTypes(runtime);
    RegisterFeedbackTypes(runtime);
}

}  // namespace game
