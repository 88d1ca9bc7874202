/*
 * Keeps the list of enabled animated components and evaluates them once per frame. Components join
 * and leave through their own OnEnable and OnDisable, which look the service up in the current
 * runtime. The frame step walks a copy of the list and guards each evaluation, so a fault in one
 * does not stop the rest.
 */
#include "engine/animation/AnimationService.h"

#include <algorithm>
#include <exception>

#include "engine/Guard.h"
#include "engine/Log.h"

namespace engine {

void AnimatedComponent::OnEnable() {
    Runtime* runtime = Runtime::TryCurrent();
    AnimationService* service = runtime ? runtime->FindService<AnimationService>() : nullptr;
    if (service == nullptr) {
        Log::Error(Describe() + " does not play: animation is not installed");
    } else {
        service->Add(*this);
    }
    // Runs even when no service was found, and after joining the list otherwise.
    OnAnimationEnabled();
}

// A missing runtime or service is passed over quietly, as there is then no list to leave.
void AnimatedComponent::OnDisable() {
    Runtime* runtime = Runtime::TryCurrent();
    if (AnimationService* service = runtime ? runtime->FindService<AnimationService>() : nullptr) {
        service->Remove(*this);
    }
}

void AnimationService::Add(AnimatedComponent& component) {
    const Ref<AnimatedComponent> ref(component);
    // Adding a component twice keeps its first place, so it is not evaluated twice in a frame.
    if (std::find(playing_.begin(), playing_.end(), ref) == playing_.end())
        playing_.push_back(ref);
}

void AnimationService::Remove(AnimatedComponent& component) {
    const Ref<AnimatedComponent> ref(component);
    // Also sweeps out references whose component no longer exists.
    std::erase_if(playing_, [&](const Ref<AnimatedComponent>& p) { return !p || p == ref; });
}

void AnimationService::AfterLateUpdate() {
    const float deltaTime = time_.deltaTime;
    if (deltaTime <= 0.0f)
        return;
    // Events may enable or disable animations; this frame plays the ones there were.
    const auto playing = playing_;
    for (const auto& ref : playing) {
        AnimatedComponent* component = ref.TryGet();
        // An earlier component's events may have destroyed or disabled this one since the copy was
        // made.
        if (component == nullptr || !component->isActiveAndEnabled())
            continue;
        Guarded([&] { return "animation of " + component->Describe(); },
                [&] { component->Evaluate(deltaTime); });
    }
}

}  // namespace engine
