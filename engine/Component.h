#pragma once
// A behaviour on a scene object. The engine calls its hooks at fixed moments of an object's
// life; each call is guarded, so a fault in one hook is logged and the frame goes on.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ComponentIndex.h"
#include "engine/Hooks.h"

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Fields;
class Component;
template <class T>
T* ComponentAs(Component& component);

class Component : public Object {
  public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    std::string Describe() const override;

    // Routines run on this component's object and die with it.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent() const;

    // Lifecycle hooks, in the order an object meets them.
    virtual void Awake() {
    }  // at creation, before the creator goes on (first activation if inactive)
    virtual void OnEnable() {}
    virtual void Start() {}  // once, before the first frame update
    // The frame hooks a class leaves as they are take the component out of their phase.
    virtual void FixedUpdate() { LacksHook(PhaseHook::FixedUpdate); }
    virtual void Update() { LacksHook(PhaseHook::Update); }
    virtual void LateUpdate() { LacksHook(PhaseHook::LateUpdate); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Reads the authored fields of this component from its content file.
    virtual void Read(Fields& fields);

    // The named hooks this component answers (for animation events and authored listeners).
    virtual void RegisterHooks(HookTable& /*hooks*/) {}
    // Calls a named hook; false when this component has no hook of that name. A fault in the
    // hook propagates to the caller's guard.
    bool InvokeHook(std::string_view name, const std::string& argument = {});

  protected:
    // For a field that shapes the world as others see it (a UI rectangle, a canvas's order):
    // what was worked out from the world is worked out again.
    void NoteStructureChange();

  private:
    friend class GameObject;
    friend class World;
    friend class Scheduler;
    friend class FileBuilder;
    friend class ComponentIndex;
    template <class T>
    friend T* ComponentAs(Component& component);

    void LacksHook(PhaseHook hook) { missingHooks_ |= static_cast<std::uint8_t>(hook); }

    GameObject* gameObject_ = nullptr;
    ComponentKind* kind_ = nullptr;  // set when it first joins a world
    std::uint64_t order_ = 0;        // its place on its object, in the world's order
    std::uint8_t missingHooks_ = 0;  // PhaseHook bits of the frame hooks its class lacks
    bool indexed_ = false;
    bool runnable_ = false;  // in the phase lists of the hooks it has
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyPending_ = false;
    std::vector<RoutineTask*> routines_;
    std::unique_ptr<HookTable> hooks_;  // built on first use
};

}  // namespace engine

#include "engine/GameObject.h"

namespace engine {
template <class T>
Ref<T> Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
Ref<T> Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
}  // namespace engine
