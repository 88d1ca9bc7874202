#include "game/Scripts/DebugKeys.h"

#include <memory>

#include "engine/Runtime.h"

namespace game {

namespace {
// Present in the runtime when the keys are allowed.
struct DebugKeysAllowance final : engine::Service {};
}  // namespace

void AllowDebugKeys(engine::Runtime& runtime) {
    if (runtime.FindService<DebugKeysAllowance>() == nullptr)
        runtime.AddService(std::make_unique<DebugKeysAllowance>());
}

bool DebugKeysAllowed() {
    const engine::Runtime* runtime = engine::Runtime::TryCurrent();
    return runtime != nullptr && runtime->FindService<DebugKeysAllowance>() != nullptr;
}

}  // namespace game
