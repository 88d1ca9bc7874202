#pragma once
namespace engine {
class Runtime;
// Pointer and keyboard input; its targets (UI, scene picking) are wired by the built-ins.
void InstallInput(Runtime& runtime);
}  // namespace engine
