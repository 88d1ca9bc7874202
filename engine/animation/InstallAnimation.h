#pragma once
namespace engine {
class Runtime;
// Animator controllers, clips and the clip player: the "Animator" and "Animation" component
// classes, the "AnimatorController" and "AnimationClip" data assets, and the service that plays
// them after LateUpdate each frame.
void InstallAnimation(Runtime& runtime);
}  // namespace engine
