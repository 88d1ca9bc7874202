/*
 * Registers the animation component and asset classes under their authored names and gives the
 * runtime an animation service that is driven by its clock.
 */
#include "engine/animation/InstallAnimation.h"

#include "engine/animation/AnimationService.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"

namespace engine {

void InstallAnimation(Runtime& runtime) {
    runtime.components().Register<Animator>("Animator");
    runtime.components().Register<ClipPlayer>("Animation");
    runtime.assets().Register<AnimatorController>("AnimatorController");
    runtime.assets().Register<AnimationClip>("AnimationClip");
    // A repeated call ends here, so the runtime keeps the service it already has.
    if (runtime.FindService<AnimationService>())
        return;
    runtime.AddService(std::make_unique<AnimationService>(runtime.time()));
}

}  // namespace engine
