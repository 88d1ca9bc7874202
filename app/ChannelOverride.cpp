/*
 * Sets fields on the registered host bridge at once, and leaves a service in the runtime for the
 * prompt scheduler, which may not exist yet.
 */
#include "app/ChannelOverride.h"

#include <memory>

#include "game/channel/Constant.h"
#include "game/channel/DeepLinkMgr.h"

namespace app {

namespace {

// The scheduler arrives with the title, after start-up; whichever is registered wants prompts.
class RewardPromptWanted final : public engine::Service {
  public:
    void BeforeUpdate() override {
        // Repeated before each update, so a scheduler registered later, or one that replaces
        // another, is switched on too.
        if (DeepLinkMgr* scheduler = DeepLinkMgr::instance.TryGet())
            scheduler->isEnable = true;
    }
};

}  // namespace

bool UseChannel(const std::string& name) {
    Constant* bridge = Constant::instance.TryGet();
    if (bridge == nullptr)
        return false;
    bridge->isTest = false;
    bridge->sChannel = name;
    return true;
}

bool OfferRewards(engine::Runtime& runtime) {
    Constant* bridge = Constant::instance.TryGet();
    if (bridge == nullptr)
        return false;
    bridge->bReward = true;
    bridge->bOrder = true;
    runtime.AddService(std::make_unique<RewardPromptWanted>());
    return true;
}

}  // namespace app
