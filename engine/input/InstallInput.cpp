/*
 * Adds an InputService that reads the runtime's screen state; a repeated call changes nothing.
 */
#include "engine/input/InstallInput.h"

#include "engine/input/Input.h"

namespace engine {

void InstallInput(Runtime& runtime) {
    if (runtime.FindService<InputService>())
        return;
    runtime.AddService(std::make_unique<InputService>(runtime.screen()));
}

}  // namespace engine
