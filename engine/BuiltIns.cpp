#include "engine/BuiltIns.h"

#include "engine/Runtime.h"

namespace engine {

void InstallBuiltIns(Runtime& runtime) {
    // The platform services (physics, input, cameras, rendering, animation, UI, audio) install
    // themselves here as they are added.
    (void)runtime;
}

}  // namespace engine
