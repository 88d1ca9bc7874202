#pragma once
// A scene object: name, active flag, layer, tag, a transform and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {

class Component;
class Transform;
class World;

class GameObject final : public Object {
  public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    std::string Describe() const override { return "'" + name_ + "'"; }

    bool activeSelf() const { return activeSelf_; }
    // This object and every parent are active (kept up to date as flags and parents change).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    Transform& transform() const { return *transform_; }

    // The template this object was made from ("" for objects authored in a scene).
    const std::string& templateName() const { return templateName_; }
    bool IsDestroyPending() const { return destroyPending_; }
    World* world() const { return world_; }
    int sceneHandle() const { return sceneHandle_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        AddComponent(std::move(component));
        return added;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    // This object first, then its descendants depth first.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its parents.
    template <class T>
    Ref<T> GetComponentInParent() const;

    GameObject* parentObject() const;
    std::size_t childCount() const;
    GameObject& child(std::size_t index) const;

  private:
    friend class World;
    friend class Component;
    friend class Transform;
    friend class ComponentIndex;
    friend class FileBuilder;
    friend class ContentLoader;
    static bool IsDestroyPending(const Component& component);
    // After a change of this object's flag or parent: it and its descendants take it up.
    void RefreshActiveInHierarchy();
    void SetActiveSelf(bool active) {
        activeSelf_ = active;
        RefreshActiveInHierarchy();
    }

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    int layer_ = 0;
    std::string tag_ = "Untagged";
    std::string templateName_;
    bool destroyPending_ = false;
    bool dontDestroyOnLoad_ = false;
    World* world_ = nullptr;   // null while a content file is still being built
    std::uint64_t order_ = 0;  // its place in the world's list of objects
    int sceneHandle_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/Component.h"

namespace engine {

// The component as a T, or nullptr; the cast of a dynamic_cast, without its cost in a world.
template <class T>
T* ComponentAs(Component& component) {
    ComponentKind* kind = component.kind_;
    if (!kind)
        return dynamic_cast<T*>(&component);  // not in a world yet
    return kind->Is<T>(component) ? CastKnown<T>(&component) : nullptr;
}
template <class T>
requires std::is_const_v<T> T* ComponentAs(const Component& component) {
    return ComponentAs<std::remove_const_t<T>>(const_cast<Component&>(component));
}

template <class T>
Ref<T> GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->destroyPending_)
            continue;
        if (auto* match = ComponentAs<T>(*c))
            return Ref<T>(match);
    }
    return {};
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponents() const {
    std::vector<Ref<T>> found;
    for (const auto& c : components_) {
        if (c->destroyPending_)
            continue;
        if (auto* match = ComponentAs<T>(*c))
            found.emplace_back(match);
    }
    return found;
}

template <class T>
Ref<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy())
        return {};
    if (auto found = GetComponent<T>())
        return found;
    for (std::size_t i = 0; i < childCount(); ++i) {
        if (auto found = child(i).GetComponentInChildren<T>(includeInactive))
            return found;
    }
    return {};
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Ref<T>> found;
    if (!includeInactive && !activeInHierarchy())
        return found;
    for (auto& c : GetComponents<T>())
        found.push_back(c);
    for (std::size_t i = 0; i < childCount(); ++i) {
        for (auto& c : child(i).GetComponentsInChildren<T>(includeInactive))
            found.push_back(c);
    }
    return found;
}

template <class T>
Ref<T> GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->parentObject()) {
        if (auto found = o->GetComponent<T>())
            return found;
    }
    return {};
}

}  // namespace engine

#include "engine/Transform.h"
