#pragma once
// The engine's own services and component classes, installed into every runtime.
namespace engine {

class Runtime;

// Each installer is idempotent: a test may call it again on a runtime that has it.
void InstallBuiltIns(Runtime& runtime);

}  // namespace engine
