#pragma once
namespace engine {
class Runtime;
// Rigid bodies, box, sphere and capsule colliders, and the physics world with its queries.
void InstallPhysics(Runtime& runtime);
}  // namespace engine
