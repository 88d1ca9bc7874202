/*
 * Writes a sampled pose onto the objects under a root and calls clip events as hooks on one
 * object's components. ApplyAnimationPose resolves each pose entry's path through
 * AnimationTargets, which caches the results against the world's structure revision. Problems such
 * as a missing object or an unanswered event end in a warning that names the owner, and the
 * remaining entries or events still go ahead.
 */
#include "engine/animation/AnimationOutput.h"

#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

Transform* AnimationTargets::Find(Transform& root, const std::string& path,
                                  const AnimationOwner& owner) {
    if (path.empty())
        return &root;
    const World* world = root.gameObject().world();
    // The cached pointers hold for one revision only, as objects may have gone or moved since. A
    // root without a world has no revision to compare, so its cache is emptied on each call.
    if (!world || revision_ != world->structureRevision()) {
        found_.clear();
        revision_.reset();
        if (world)
            revision_ = world->structureRevision();
    }
    auto it = found_.find(path);
    // A failed search is stored as nullptr too, so a missing object is not searched for again
    // until the revision changes.
    if (it == found_.end())
        it = found_.emplace(path, root.Find(path)).first;
    if (it->second == nullptr && warnedPaths_.insert(path).second)
        Log::Warning(owner() + ": no object '" + path + "' under " + root.gameObject().Describe() +
                     " to animate");
    return it->second;
}

void ApplyAnimationPose(const AnimationPose& pose, Transform& root, AnimationTargets& targets,
                        const AnimationOwner& owner) {
    for (const auto& [key, value] : pose) {
        // Looked up per entry, not once for the whole pose: switching an object on or off below
        // can change the revision, and the next entry must then be resolved afresh.
        Transform* target = targets.Find(root, key.path, owner);
        if (target == nullptr)
            continue;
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
                // The flag is sampled again each frame, so it is written only when it differs.
                if (target->gameObject().activeSelf() != value.flag)
                    target->gameObject().SetActive(value.flag);
                break;
        }
    }
}

void FireAnimationEvents(GameObject& object, const std::vector<ClipEvent>& events,
                         const AnimationOwner& owner) {
    for (const auto& event : events) {
        bool answered = false;
        // Hooks may add or remove components; call the ones there were when the event came.
        for (const auto& component : object.GetComponents<Component>()) {
            // An earlier hook may have destroyed this component, so the reference is checked just
            // before the call.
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
            Log::Warning(owner() + ": animation event '" + event.hook + "': no component on " +
                         object.Describe() + " answers it");
    }
}

}  // namespace engine
