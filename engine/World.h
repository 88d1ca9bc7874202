#pragma once
// Owns the live scene objects of every loaded scene and drives their lifecycle hooks.
#include <memory>
#include <string>
#include <vector>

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
    Scheduler& scheduler() const { return scheduler_; }

    template <class T>
    Ref<T> FindObjectOfType(bool includeInactive = false) const {
        for (const auto& object : objects_) {
            if (object->destroyPending_)
                continue;
            if (!includeInactive && !object->activeInHierarchy())
                continue;
            if (auto found = object->GetComponent<T>())
                return found;
        }
        return {};
    }
    template <class T>
    std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<Ref<T>> found;
        for (const auto& object : objects_) {
            if (object->destroyPending_)
                continue;
            if (!includeInactive && !object->activeInHierarchy())
                continue;
            for (auto& c : object->GetComponents<T>())
                found.push_back(c);
        }
        return found;
    }
    GameObject* FindRoot(std::string_view name) const;

  private:
    friend class GameObject;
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
    void RunPhase(const char* name, Hook hook);

    Scheduler& scheduler_;
    const TimeState& time_;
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
