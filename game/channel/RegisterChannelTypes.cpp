/*
 * Registers Constant and RewardNode with the runtime, each under a string equal to its class name.
 */
#include "engine/Runtime.h"
#include "game/GameTypes.h"
#include "game/channel/Constant.h"
#include "game/channel/RewardNode.h"

namespace game {

void RegisterChannelTypes(engine::Runtime& runtime) {
    runtime.components().Register<Constant>("Constant");
    runtime.components().Register<RewardNode>("RewardNode");
}

}  // namespace game
