#include "app/ChannelOverride.h"

#include "game/channel/Constant.h"

namespace app {

bool UseChannel(const std::string& name) {
    Constant* bridge = Constant::instance.TryGet();
    if (bridge == nullptr)
        return false;
    bridge->isTest = false;
    bridge->sChannel = name;
    return true;
}

}  // namespace app
