#include "engine/animation/AnimationOutput.h"

#include <algorithm>

#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

std::vector<std::string> MissingTrackNodes(const AnimationClip& clip, const Transform& root) {
    std::vector<std::string> missing;
    for (const ClipTrack& track : clip.tracks()) {
        if (track.path().empty() || root.Find(track.path()) != nullptr)
            continue;
        if (std::find(missing.begin(), missing.end(), track.path()) == missing.end())
            missing.push_back(track.path());
    }
    return missing;
}

void ReportMissingTrackNodes(const AnimationClip& clip, std::string_view clipName,
                             const Transform& root, std::set<std::string>& reported,
                             std::string_view owner) {
    for (const std::string& path : MissingTrackNodes(clip, root)) {
        if (!reported.insert(std::string(clipName) + "\n" + path).second)
            continue;
        Log::Error(std::string(owner) + ": clip " + std::string(clipName) + " moves node '" + path +
                   "', which is not under " + root.gameObject().Describe());
    }
}

std::string ClipName(const AnimationClip& clip, std::string_view inlineAt) {
    return clip.path().empty() ? std::string(inlineAt) : "'" + clip.path() + "'";
}

Transform* AnimationTargets::Find(Transform& root, const PoseLayout& layout, std::size_t slot) {
    const std::string& path = layout.key(slot).path;
    if (path.empty())
        return &root;
    const World* world = root.gameObject().world();
    if (!world || revision_ != world->hierarchyRevision() || known_.size() != layout.pathCount()) {
        found_.assign(layout.pathCount(), nullptr);
        known_.assign(layout.pathCount(), 0);
        revision_.reset();
        if (world)
            revision_ = world->hierarchyRevision();
    }
    const std::uint32_t index = layout.pathOf(slot);
    if (!known_[index]) {
        found_[index] = root.Find(path);
        known_[index] = 1;
    }
    return found_[index];
}

void ApplyAnimationPose(const PoseBuffer& pose, const PoseLayout& layout, Transform& root,
                        AnimationTargets& targets) {
    for (std::size_t slot = 0; slot < pose.size(); ++slot) {
        if (!pose.holds(slot))
            continue;
        Transform* target = targets.Find(root, layout, slot);
        if (target == nullptr)
            continue;
        const ClipTrackValue& value = pose.value(slot);
        switch (layout.key(slot).property) {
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
