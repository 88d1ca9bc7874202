/*
 * Builds a scene object around its transform, owns its components and keeps the cached active
 * state of the objects below it in step. Parents and children are reached through the transform.
 * Once world_ is set, changes are also reported to the world and its component index; before that,
 * the same calls skip the reporting.
 */
#include "engine/GameObject.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    for (auto& c : components_)
        c->MarkDestroyed();
    MarkDestroyed();
}

bool GameObject::IsDestroyPending(const Component& component) {
    return component.destroyPending_;
}

GameObject* GameObject::parentObject() const {
    Transform* parent = transform_->parent();
    return parent ? &parent->gameObject() : nullptr;
}

std::size_t GameObject::childCount() const {
    return transform_->children().size();
}

GameObject& GameObject::child(std::size_t index) const {
    return transform_->children()[index]->gameObject();
}

void GameObject::SetName(std::string name) {
    // Compared before the move below, so setting the same name reports nothing.
    if (world_ && name != name_)
        world_->NoteHierarchyChange();
    name_ = std::move(name);
}

void GameObject::SetTag(std::string tag) {
    if (world_ && tag != tag_)
        world_->NoteStructureChange();
    tag_ = std::move(tag);
}

void GameObject::RefreshActiveInHierarchy() {
    const GameObject* parent = parentObject();
    // Reads the parent's cached flag, so the parent must be refreshed first: with activeSelf_ true
    // under an inactive parent, the result is false.
    const bool active = activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (active == activeInHierarchy_)
        return;  // the objects below already agree with this one
    activeInHierarchy_ = active;
    if (world_) {
        for (auto& component : components_)
            world_->index_.Refresh(*component);
    }
    for (Transform* child : transform_->children())
        child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (world_) {
        world_->SetActive(*this, active);
    } else {
        SetActiveSelf(active);
    }
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("layer " + std::to_string(layer) + " of " + Describe() + " is outside 0 to 31");
        return;
    }
    if (layer != layer_ && world_)
        world_->NoteStructureChange();
    layer_ = layer;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    // The reference is taken before the move empties the pointer; it stays good as the vector
    // grows, since that moves pointers, not components.
    Component& added = *component;
    components_.push_back(std::move(component));
    if (world_) {
        world_->NoteStructureChange();
        world_->index_.Add(added);
        // Under an inactive parent the component is indexed but not enabled here.
        if (activeInHierarchy())
            world_->EnableComponent(added);
    }
    return added;
}

}  // namespace engine
