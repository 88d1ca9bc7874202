#include "engine/animation/AnimationOutput.h"

#include "engine/Guard.h"
#include "engine/Log.h"

namespace engine {

void ApplyAnimationPose(const AnimationPose& pose, Transform& root,
                        std::set<std::string>& warnedPaths, std::string_view owner) {
    for (const auto& [key, value] : pose) {
        Transform* target = key.path.empty() ? &root : root.Find(key.path);
        if (target == nullptr) {
            if (warnedPaths.insert(key.path).second)
                Log::Warning(std::string(owner) + ": no object '" + key.path + "' under " +
                             root.gameObject().Describe() + " to animate");
            continue;
        }
        switch (key.property) {
            case TrackProperty::LocalPosition:
                target->SetLocalPosition(value.vector);
                break;
            case TrackProperty::LocalRotation:
                target->SetLocalRotation(value.rotation);
                break;
            case TrackProperty::LocalScale:
                target->SetLocalScale(value.vector);
                break;
            case TrackProperty::Active:
                if (target->gameObject().activeSelf() != value.flag)
                    target->gameObject().SetActive(value.flag);
                break;
        }
    }
}

void FireAnimationEvents(GameObject& object, const std::vector<ClipEvent>& events,
                         std::string_view owner) {
    for (const auto& event : events) {
        bool answered = false;
        // Hooks may add or remove components; call the ones there were when the event came.
        for (const auto& component : object.GetComponents<Component>()) {
            Component* receiver = component.TryGet();
            if (receiver == nullptr)
                continue;
            // A hook that faults was still there to answer.
            const bool ran = Guarded(
                [&] { return "animation event '" + event.hook + "' on " + receiver->Describe(); },
                [&] { answered |= receiver->InvokeHook(event.hook, event.argument); });
            answered |= !ran;
        }
        if (!answered)
            Log::Warning(std::string(owner) + ": animation event '" + event.hook +
                         "': no component on " + object.Describe() + " answers it");
    }
}

}  // namespace engine
