/*
 * Turns a watched video into a reward turn on the RoundManager, or into one flag on a runtime
 * service that GiveKept spends later. Request and Grant each check the round, since it can move on
 * while the video plays.
 */
#include "game/Scripts/ExtraItemOffer.h"

#include <memory>

#include "engine/Runtime.h"
#include "game/Scripts/RoundManager.h"
#include "game/channel/Constant.h"

namespace {

// Lives as long as the run: a reward won on the title waits for the match.
struct KeptReward final : engine::Service {
    bool kept = false;
};

KeptReward& Slot() {
    engine::Runtime& runtime = engine::Runtime::Current();
    auto* slot = runtime.FindService<KeptReward>();
    return slot ? *slot : runtime.AddService(std::make_unique<KeptReward>());
}

}  // namespace

namespace ExtraItemOffer {

bool Request() {
    const engine::Ref<RoundManager> rounds = RoundManager::Existing();
    Constant* bridge = Constant::instance.TryGet();
    if (!rounds || !bridge || !rounds->ExtraOfferAvailable())
        return false;
    bridge->openVideo([] { Grant(); });
    return true;
}

void Grant() {
    const engine::Ref<RoundManager> rounds = RoundManager::Existing();
    if (rounds && rounds->ExtraOfferAvailable()) {
        rounds->RewardTimeTurn();
        return;
    }
    // A flag, not a count: a second reward arriving while one is kept adds nothing.
    Slot().kept = true;
    engine::Log::Info("额外的道具挑选留到玩家的下一个回合");
}

void GiveKept() {
    KeptReward& slot = Slot();
    const engine::Ref<RoundManager> rounds = RoundManager::Existing();
    if (!slot.kept || !rounds || !rounds->ExtraOfferAvailable())
        return;
    // Cleared only once the round allows the offer; an earlier return leaves the reward waiting.
    slot.kept = false;
    rounds->RewardTimeTurn();
}

bool Kept() {
    return Slot().kept;
}

}  // namespace ExtraItemOffer
