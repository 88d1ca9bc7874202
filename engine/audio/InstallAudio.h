#pragma once
namespace engine {
class Runtime;
// The audio service, the AudioSource and AudioListener components and the AudioClip asset.
void InstallAudio(Runtime& runtime);
}  // namespace engine
