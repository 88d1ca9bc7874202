#pragma once
// Owns the live scene objects of every loaded scene and drives their lifecycle hooks.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ComponentIndex.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace engine {

class Scheduler;

class World {
  public:
    static constexpr int kPersistentScene = 1;  // objects marked to survive scene loads

    World(Scheduler& scheduler, const TimeState& time);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // Takes built objects (parents before children) into a scene and wakes the active ones.
    void Commit(std::vector<std::unique_ptr<GameObject>> objects, int sceneHandle);

    void SetActive(GameObject& object, bool active);
    void SetComponentEnabled(Component& component, bool enabled);
    // Called after a parent change, with whether the object was active before it.
    void OnParentChanged(GameObject& object, bool wasActive);

    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void Destroy(const Object& object, float delaySeconds);
    void MarkSurvivesSceneLoads(GameObject& object);

    // Frame phases, in the order the runtime calls them.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void EndOfFrame();  // delayed and pending destruction

    // Ends every object of a scene, except those that survive scene loads.
    void UnloadScene(int sceneHandle);
    void DestroyAll();
    int NewSceneHandle() { return nextSceneHandle_++; }
    int activeSceneHandle() const { return activeSceneHandle_; }
    void SetActiveScene(int handle, std::string name);
    const std::string& activeSceneName() const { return activeSceneName_; }

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Changes whenever the make-up of the world may have changed: objects or components come
    // or go, are switched on or off, change parent, layer or name, or a component's layout
    // changes. What is worked out from the world (the drawn widgets, the physics bodies) is
    // kept until it does.
    std::uint64_t structureRevision() const { return structureRevision_; }
    void NoteStructureChange() { ++structureRevision_; }
    // Changes whenever what finds an object by its path from another may find another: objects
    // come or go, change parent or name (not when they are switched on or off).
    std::uint64_t hierarchyRevision() const { return hierarchyRevision_; }
    void NoteHierarchyChange() {
        ++hierarchyRevision_;
        NoteStructureChange();
    }
    // Changes whenever code sets an object's position, rotation, scale or parent: what is
    // worked out from where the objects are (the physics bodies) is kept until it does.
    std::uint64_t poseEpoch() const { return poseEpoch_; }
    void NotePoseChange() { ++poseEpoch_; }
    Scheduler& scheduler() const { return scheduler_; }

    // The first T in world order (objects, then components on an object) on an object that
    // is not being destroyed and, unless includeInactive, is active.
    template <class T>
    Ref<T> FindObjectOfType(bool includeInactive = false) const {
        Component* first = nullptr;
        for (const ComponentKind* kind : index_.KindsOf<T>()) {
            for (Component* c : kind->members()) {
                if (!Findable(*c, includeInactive))
                    continue;
                if (!first || ComponentIndex::Before(*c, *first))
                    first = c;
                break;
            }
        }
        return first ? Ref<T>(CastKnown<T>(first)) : Ref<T>();
    }
    // Every such T, in world order.
    template <class T>
    std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<Component*> found;
        std::size_t kindsFound = 0;
        for (const ComponentKind* kind : index_.KindsOf<T>()) {
            const std::size_t before = found.size();
            for (Component* c : kind->members()) {
                if (Findable(*c, includeInactive))
                    found.push_back(c);
            }
            kindsFound += found.size() > before ? 1 : 0;
        }
        if (kindsFound > 1) {
            std::sort(found.begin(), found.end(), [](const Component* a, const Component* b) {
                return ComponentIndex::Before(*a, *b);
            });
        }
        std::vector<Ref<T>> refs;
        refs.reserve(found.size());
        for (Component* c : found)
            refs.emplace_back(CastKnown<T>(c));
        return refs;
    }
    GameObject* FindRoot(std::string_view name) const;

  private:
    friend class GameObject;
    static bool Findable(const Component& component, bool includeInactive) {
        const GameObject& object = component.gameObject();
        return !component.destroyPending_ && !object.destroyPending_ &&
               (includeInactive || object.activeInHierarchy());
    }
    void ActivateTree(GameObject& object);
    void DeactivateTree(GameObject& object, bool top);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void QueueStart(Component& component);
    void MarkDestroyPending(GameObject& object);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void FreeDestroyed();
    template <class Hook>
    void RunPhase(PhaseHook phase, const char* name, Hook hook);

    Scheduler& scheduler_;
    const TimeState& time_;
    // Before the objects, so it outlives their components.
    mutable ComponentIndex index_;
    std::uint64_t objectOrder_ = 0;
    std::uint64_t structureRevision_ = 0;
    std::uint64_t hierarchyRevision_ = 0;
    std::uint64_t poseEpoch_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    struct Delayed {
        std::shared_ptr<ObjectControl> target;
        double at;
    };
    std::vector<Delayed> delayed_;
    bool anyFreed_ = false;
    int nextSceneHandle_ = kPersistentScene + 1;
    int activeSceneHandle_ = 0;
    std::string activeSceneName_;
};

}  // namespace engine
