/*
 * Takes objects from commit through waking, starting and per-frame hooks to destruction. Commit
 * registers a batch and activates its roots; EnableComponent calls Awake and OnEnable and queues
 * Start, which RunStarts delivers later. Destroy only marks and queues, and the teardown happens
 * in EndOfFrame, which UnloadScene and DestroyAll also run at once. Hooks can call back into the
 * World, so the loops around them go by index, walk copies or move a queue out before working
 * through it.
 */
#include "engine/World.h"

#include <algorithm>
#include <unordered_set>

#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

namespace engine {

namespace {
template <class Hook>
void Call(Component& component, const char* hookName, Hook hook) {
    // The label is passed as a lambda, so no string is put together here for each hook call.
    Guarded([&] { return component.Describe() + " " + hookName; }, [&] { (component.*hook)(); });
}
}  // namespace

// Both are kept as references and used as late as the destructor, so they must outlive the World.
World::World(Scheduler& scheduler, const TimeState& time) : scheduler_(scheduler), time_(time) {}

World::~World() {
    // Goes through the normal teardown, so OnDisable and OnDestroy still run while the index and
    // the queues exist.
    DestroyAll();
}

void World::Commit(std::vector<std::unique_ptr<GameObject>> objects, int sceneHandle) {
    NoteHierarchyChange();
    std::vector<GameObject*> roots;
    std::unordered_set<const Transform*> inBatch;
    for (const auto& object : objects)
        inBatch.insert(&object->transform());
    for (auto& object : objects) {
        object->world_ = this;
        object->sceneHandle_ = sceneHandle;
        // Numbers rise in commit order, starting at 1, and are not reused.
        object->order_ = ++objectOrder_;
        for (auto& component : object->components_)
            index_.Add(*component);
        // A root of the batch is an object whose parent is not in the batch.
        Transform* parent = object->transform().parent();
        // ActivateTree walks down by itself, so only the tops go in. An object hung under one
        // already in the world counts as a top too.
        if (!parent || !inBatch.count(parent))
            roots.push_back(object.get());
    }
    // The whole batch is indexed and stored before the first Awake, so a hook can already find the
    // other objects of its batch.
    for (auto& object : objects)
        objects_.push_back(std::move(object));
    for (GameObject* root : roots)
        ActivateTree(*root);
}

void World::QueueStart(Component& component) {
    // A component enabled twice before its Start is queued twice; RunStarts drops the second entry
    // by started_.
    if (!component.started_)
        pendingStart_.emplace_back(&component);
}

// Awake runs once, on the first call, even for a disabled component. The conditions for OnEnable
// are tested after it, because Awake may disable, destroy or deactivate its own component. Each
// flag is set before its hook, so a nested call does not run the same hook again.
void World::EnableComponent(Component& component) {
    if (!component.awoken_) {
        component.awoken_ = true;
        Call(component, "Awake", &Component::Awake);
    }
    if (component.enabled_ && !component.enableCalled_ && !component.destroyPending_ &&
        component.gameObject().activeInHierarchy()) {
        component.enableCalled_ = true;
        Call(component, "OnEnable", &Component::OnEnable);
        QueueStart(component);
    }
}

void World::DisableComponent(Component& component) {
    // Pairs each OnDisable with an earlier OnEnable, so teardown code can call this on a component
    // in whatever state it is.
    if (!component.enableCalled_)
        return;
    component.enableCalled_ = false;
    Call(component, "OnDisable", &Component::OnDisable);
}

void World::ActivateTree(GameObject& object) {
    if (!object.activeInHierarchy() || object.world_ != this)
        return;
    // Goes by index and reads the size anew, since a hook that changes the component list would
    // invalidate iterators.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        EnableComponent(*object.components_[i]);
        if (!object.activeInHierarchy())
            return;  // a hook switched it off again
    }
    // A copy, because a hook in one child may reparent it or a sibling and change the live list.
    const auto children = object.transform().children();
    for (Transform* child : children)
        ActivateTree(child->gameObject());
}

void World::DeactivateTree(GameObject& object, bool top) {
    // The top object already has activeSelf_ off when SetActive calls this, so the test is only
    // for those below. A child switched off by itself was inactive before, and so was its subtree.
    if (!top && !object.activeSelf_)
        return;  // it was inactive already
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        DisableComponent(component);
        // An inactive object runs no routines.
        scheduler_.StopAll(component);
    }
    const auto children = object.transform().children();
    for (Transform* child : children)
        DeactivateTree(child->gameObject(), false);
}

void World::SetActive(GameObject& object, bool active) {
    if (object.activeSelf_ == active)
        return;
    NoteStructureChange();
    // Taken before the flag changes. Under an inactive parent both values are false, so no hook
    // runs now; the object wakes when ActivateTree comes down from the parent.
    const bool wasActive = object.activeInHierarchy();
    object.SetActiveSelf(active);
    const bool nowActive = object.activeInHierarchy();
    if (!wasActive && nowActive) {
        ActivateTree(object);
    } else if (wasActive && !nowActive) {
        DeactivateTree(object, true);
    }
}

void World::OnParentChanged(GameObject& object, bool wasActive) {
    NoteHierarchyChange();
    const bool nowActive = object.activeInHierarchy();
    if (!wasActive && nowActive)
        ActivateTree(object);
    if (wasActive && !nowActive)
        DeactivateTree(object, true);
    // Children follow their root's scene.
    const int handle = object.transform().root().gameObject().sceneHandle_;
    // An object moved to the top level is its own root and keeps its handle; one moved under a
    // persistent root becomes persistent with all its children.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->sceneHandle_ = handle;
        for (Transform* c : o->transform().children())
            stack.push_back(&c->gameObject());
    }
}

void World::SetComponentEnabled(Component& component, bool enabled) {
    if (component.enabled_ != enabled)
        NoteStructureChange();
    // Stored and indexed even on an inactive object, whose hooks wait until ActivateTree reads the
    // flag.
    component.enabled_ = enabled;
    index_.Refresh(component);
    if (!component.gameObject().activeInHierarchy())
        return;
    if (enabled) {
        EnableComponent(component);
    } else {
        DisableComponent(component);
    }
}

// Marks the whole subtree at once, so FindRoot and the type searches skip it for the rest of the
// frame.
void World::MarkDestroyPending(GameObject& object) {
    NoteHierarchyChange();
    object.destroyPending_ = true;
    for (auto& c : object.components_)
        c->destroyPending_ = true;
    for (Transform* child : object.transform().children())
        MarkDestroyPending(child->gameObject());
}

void World::Destroy(GameObject& object) {
    if (object.destroyPending_)
        return;
    MarkDestroyPending(object);
    // Only the top is queued. DestroyNow gathers the subtree as it stands at that time, so a child
    // moved away in between is spared.
    destroyQueue_.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroyPending_)
        return;
    if (&component == &component.gameObject().transform()) {
        Log::Error("a transform cannot be destroyed on its own; destroy " +
                   component.gameObject().Describe() + " instead");
        return;
    }
    component.destroyPending_ = true;
    NoteStructureChange();
    componentDestroyQueue_.emplace_back(&component);
}

void World::Destroy(const Object& object, float delaySeconds) {
    // Holds the control block, not the object, which may be gone by then. A negative delay counts
    // as 0 and falls due at the next EndOfFrame.
    delayed_.push_back({object.control(), time_.time + std::max(0.0f, delaySeconds)});
}

void World::MarkSurvivesSceneLoads(GameObject& object) {
    // Works from the root, so a call on a child keeps its whole tree; the new handle is what takes
    // it out of UnloadScene's reach.
    GameObject& root = object.transform().root().gameObject();
    root.dontDestroyOnLoad_ = true;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->sceneHandle_ = kPersistentScene;
        for (Transform* c : o->transform().children())
            stack.push_back(&c->gameObject());
    }
}

void World::RunStarts() {
    // Moved out first, so components queued by a Start wait for the next RunStarts.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : pending) {
        Component* component = ref.TryGet();
        if (!component || component->started_)
            continue;
        if (component->destroyPending_) {
            pendingStart_.push_back(ref);  // it may yet be moved out of a dying tree
            continue;
        }
        if (!component->isActiveAndEnabled())
            continue;  // queued again when it is enabled
        // Set before the call, so a component that switches itself off and on within Start is not
        // queued again.
        component->started_ = true;
        index_.Refresh(*component);
        Call(*component, "Start", &Component::Start);
    }
}

template <class Hook>
void World::RunPhase(PhaseHook phase, const char* name, Hook hook) {
    // Only the components that can run are in the list; it changes as they run.
    std::size_t i = 0;
    const auto& components = index_.BeginPhase(phase, i);
    const auto bit = static_cast<std::uint8_t>(phase);
    for (; i < components.size(); ++i) {
        Component* c = components[i];
        if (!c)
            continue;
        Call(*c, name, hook);
        // The hook may have shrunk the list or removed the component, so c is read again only once
        // its slot is seen to hold it still.
        if (i < components.size() && components[i] == c && (c->missingHooks_ & bit))
            index_.LacksHook(phase, i);
    }
    index_.EndPhase(phase);
}

void World::RunFixedUpdate() {
    RunPhase(PhaseHook::FixedUpdate, "FixedUpdate", &Component::FixedUpdate);
}
void World::RunUpdate() {
    RunPhase(PhaseHook::Update, "Update", &Component::Update);
}
void World::RunLateUpdate() {
    RunPhase(PhaseHook::LateUpdate, "LateUpdate", &Component::LateUpdate);
}

void World::EndOfFrame() {
    // Delayed destruction whose time has come.
    for (std::size_t i = 0; i < delayed_.size();) {
        // The tolerance lets an entry fall due when the clock is a rounding error short of it.
        if (time_.time + kTimeTolerance >= delayed_[i].at) {
            // Null when the target was destroyed earlier; both casts then give null and the entry
            // is simply dropped. The index stays put after the erase, as the next entry has moved
            // into its place.
            Object* target = delayed_[i].target->object;
            delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
            if (auto* go = dynamic_cast<GameObject*>(target))
                Destroy(*go);
            if (auto* c = dynamic_cast<Component*>(target))
                Destroy(*c);
        } else {
            ++i;
        }
    }
    // Hooks run here may destroy more; go on until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& ref : components) {
            if (Component* c = ref.TryGet())
                DestroyComponentNow(*c);
        }
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : objects) {
            if (GameObject* o = ref.TryGet())
                DestroyNow(*o);
        }
    }
    // An object moved out from under a destroyed parent within the frame was not destroyed
    // with it: it lives on, and can be found and destroyed again.
    if (anyFreed_) {
        for (auto& object : objects_) {
            // Destroyed objects are still in the list here, told apart by their null control
            // pointer, since FreeDestroyed runs last.
            if (object->control()->object == nullptr || !object->destroyPending_)
                continue;
            object->destroyPending_ = false;
            for (auto& c : object->components_)
                c->destroyPending_ = false;
            NoteHierarchyChange();
        }
    }
    FreeDestroyed();
}

// The order matters: hooks run while the component is still indexed and reachable, then its
// references are cut, and the erase at the end frees it, so it must not be touched after that.
void World::DestroyComponentNow(Component& component) {
    NoteStructureChange();
    DisableComponent(component);
    scheduler_.StopAll(component);
    if (component.awoken_)
        Call(component, "OnDestroy", &Component::OnDestroy);
    index_.Remove(component);
    component.MarkDestroyed();
    auto& list = component.gameObject().components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &component) {
            list.erase(it);
            break;
        }
    }
}

void World::DestroyNow(GameObject& object) {
    if (object.control()->object == nullptr)
        return;
    NoteHierarchyChange();
    // Depth first: the whole subtree is disabled, then told it is destroyed.
    std::vector<GameObject*> subtree;
    // Children are pushed in reverse so they pop in sibling order: A with children B (holding D)
    // and C gives A, B, D, C.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        o->destroyPending_ = true;
        for (auto& c : o->components_)
            c->destroyPending_ = true;
        const auto& children = o->transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
    // A pass of its own, so every component in the subtree has been disabled before the first
    // OnDestroy runs.
    for (GameObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            DisableComponent(*o->components_[i]);
            scheduler_.StopAll(*o->components_[i]);
        }
    }
    for (GameObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            scheduler_.StopAll(c);  // routines an OnDestroy started on a dying object
            if (c.awoken_)
                Call(c, "OnDestroy", &Component::OnDestroy);
        }
    }
    // Only the top hangs on something that lives on; left in its parent's child list, it would
    // dangle once freed. This comes before MarkDestroyed, as detaching still uses the object.
    object.transform().DetachFromParent();
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            // Stopped once more because a later object's OnDestroy may have started a routine on a
            // component already passed above.
            scheduler_.StopAll(*c);
            index_.Remove(*c);
            c->MarkDestroyed();
        }
        o->MarkDestroyed();
    }
    anyFreed_ = true;
}

void World::FreeDestroyed() {
    if (!anyFreed_)
        return;
    anyFreed_ = false;
    // Children are detached from their parents before the memory goes.
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) {
        return o->control()->object == nullptr;
    });
}

void World::UnloadScene(int sceneHandle) {
    // Destroy only marks and queues, so the list does not change during the walk, and queueing the
    // roots covers their children.
    for (auto& object : objects_) {
        if (object->sceneHandle_ == sceneHandle && !object->transform().parent())
            Destroy(*object);
    }
    EndOfFrame();
}

void World::DestroyAll() {
    // Pays no heed to scene handles, so persistent objects go too.
    for (auto& object : objects_) {
        if (!object->transform().parent())
            Destroy(*object);
    }
    EndOfFrame();
    delayed_.clear();
}

void World::SetActiveScene(int handle, std::string name) {
    activeSceneHandle_ = handle;
    activeSceneName_ = std::move(name);
}

GameObject* World::FindRoot(std::string_view name) const {
    // Goes in commit order, so of two roots with the same name the earlier is returned, active or
    // not.
    for (const auto& object : objects_) {
        if (!object->transform().parent() && !object->destroyPending_ && object->name() == name)
            return object.get();
    }
    return nullptr;
}

}  // namespace engine
