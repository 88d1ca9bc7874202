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

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        if (!t->gameObject().activeSelf_)
            return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (world_) {
        world_->SetActive(*this, active);
    } else {
        activeSelf_ = active;
    }
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("layer " + std::to_string(layer) + " of " + Describe() + " is outside 0 to 31");
        return;
    }
    layer_ = layer;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    Component& added = *component;
    components_.push_back(std::move(component));
    if (world_ && activeInHierarchy())
        world_->EnableComponent(added);
    return added;
}

}  // namespace engine
