/*
 * Keeps the permission as a value held by the runtime, so it lasts as long as that run; with no
 * current runtime or no stored value, the answer is false.
 */
#include "game/DebugKeys.h"

#include "engine/Runtime.h"

namespace game {

namespace {
// The run's switch.
struct DebugKeysAllowance {
    bool allowed = false;
};
}  // namespace

void AllowDebugKeys(engine::Runtime& runtime) {
    runtime.values().Get<DebugKeysAllowance>().allowed = true;
}

bool DebugKeysAllowed() {
    const engine::Runtime* runtime = engine::Runtime::TryCurrent();
    const DebugKeysAllowance* allowance =
        runtime ? runtime->values().Find<DebugKeysAllowance>() : nullptr;
    return allowance != nullptr && allowance->allowed;
}

}  // namespace game
