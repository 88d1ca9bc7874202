/*
 * Setters write the local pose and mark this transform and those below it stale; no world pose is
 * computed until someone reads it. A read then runs UpdateWorldPose, which asks the parent first,
 * so a stale chain refreshes from the top down. SetPosition and SetRotation convert into the
 * parent's space and go through the local setters, so they reach Set too, which tells the World
 * before staleness spreads. Reparenting edits parent_ and children_ together, then lets the World
 * run the hooks that follow.
 */
#include "engine/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/World.h"

namespace engine {

Transform::~Transform() = default;

void Transform::Moved() {
    if (worldStale_)
        return;  // everything below is stale already
    worldStale_ = true;
    inverseStale_ = true;
    // Counted only on the step from fresh to stale: ten sets between two reads raise it once.
    ++poseRevision_;
    for (Transform* child : children_)
        child->Moved();
}

void Transform::Set() {
    // The world can be null, as before World::Commit has taken the object; then only the staleness
    // is recorded.
    if (World* world = gameObject().world())
        world->NotePoseChange();
    Moved();
}

void Transform::UpdateWorldPose() const {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                            glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    if (parent_) {
        // This call refreshes the parent if needed, so a transform is never marked fresh under a
        // stale parent, the rule Moved's early return rests on.
        const glm::mat4& parentMatrix = parent_->localToWorldMatrix();
        localToWorld_ = parentMatrix * local;
        position_ = glm::vec3(parentMatrix * glm::vec4(localPosition_, 1.0f));
        rotation_ = glm::normalize(parent_->rotation() * localRotation_);
        // A per-axis product that ignores rotation: under a parent scaled (2, 1, 1), a child
        // turned 90 degrees about z reports (2, 1, 1), though its own y axis is the one stretched.
        lossyScale_ = parent_->lossyScale() * localScale_;
    } else {
        localToWorld_ = local;
        position_ = localPosition_;
        rotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    worldStale_ = false;
}

// The refresh re-arms the counter. Moved returns early on a stale transform, so without it a
// reader would miss the changes after this read.
std::uint32_t Transform::poseRevision() const {
    if (worldStale_)
        UpdateWorldPose();
    return poseRevision_;
}

void Transform::SetLocalPosition(glm::vec3 p) {
    if (p == localPosition_)
        return;
    localPosition_ = p;
    Set();
}

void Transform::SetLocalRotation(glm::quat r) {
    // Normalized before the comparison, so a longer copy of the same quaternion does not count as
    // a change.
    r = glm::normalize(r);
    if (r == localRotation_)
        return;
    localRotation_ = r;
    Set();
}

void Transform::SetLocalScale(glm::vec3 s) {
    if (s == localScale_)
        return;
    localScale_ = s;
    Set();
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    SetLocalRotation(qy * qx * qz);
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (worldStale_)
        UpdateWorldPose();
    return localToWorld_;
}

glm::vec3 Transform::position() const {
    if (worldStale_)
        UpdateWorldPose();
    return position_;
}

glm::quat Transform::rotation() const {
    if (worldStale_)
        UpdateWorldPose();
    return rotation_;
}

glm::vec3 Transform::lossyScale() const {
    if (worldStale_)
        UpdateWorldPose();
    return lossyScale_;
}

void Transform::SetPosition(glm::vec3 world) {
    // A parent at (10, 0, 0) with scale 2 turns world (14, 0, 0) into local (2, 0, 0).
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(glm::quat world) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    // Reading the pose clears worldStale_ but leaves inverseStale_, so the matrix is inverted only
    // when a point is asked for.
    if (worldStale_ || inverseStale_) {
        worldToLocal_ = glm::inverse(localToWorldMatrix());
        inverseStale_ = false;
    }
    return glm::vec3(worldToLocal_ * glm::vec4(world, 1.0f));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_)
        return 0;
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i] == this)
            return static_cast<int>(i);
    }
    return 0;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so each counts as its own child; SetParent relies on that to
    // refuse an object as its own parent.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor)
            return true;
    }
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        // "A/B/C" gives the name "A" and leaves "B/C". An empty path returns this transform.
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject().name() == name && !child->gameObject().IsDestroyPending()) {
                // The first live match wins and is not reconsidered: if only a second "A" holds a
                // "B", "A/B" finds nothing.
                next = child;
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

void Transform::DetachFromParent() {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    parent_ = nullptr;
    Set();
    gameObject().RefreshActiveInHierarchy();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_)
        return;
    // A parent cannot become its own descendant.
    if (newParent && newParent->IsChildOf(*this))
        return;
    // Read before detaching, which can change both the active state and the world pose.
    const bool wasActive = gameObject().activeInHierarchy();
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(this);
    // Needed even after DetachFromParent, which returns without calling Set when there was no
    // parent.
    Set();
    gameObject().RefreshActiveInHierarchy();
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        SetLocalScale(worldScale / parentScale);
    }
    // Comes last, so hooks run by the World see the final pose.
    if (World* world = gameObject().world())
        world->OnParentChanged(gameObject(), wasActive);
}

}  // namespace engine
