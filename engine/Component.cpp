/*
 * Links a component to the object and world it belongs to. Enabling, routines and structure
 * changes are passed to the world or its scheduler; without a world they set the local flag, log
 * an error or do nothing. Named hooks are kept in a table on the component itself.
 */
#include "engine/Component.h"

#include "engine/Content.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/TypeName.h"
#include "engine/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

std::string Component::Describe() const {
    // typeid on *this gives the concrete class, so a derived component is described by its own
    // name.
    const std::string type = ShortTypeName(typeid(*this));
    return gameObject_ ? type + " on " + gameObject_->Describe() : type;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    if (gameObject_ && gameObject_->world()) {
        gameObject_->world()->SetComponentEnabled(*this, enabled);
    } else {
        enabled_ = enabled;
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

// An empty handle means refusal; the routine was taken by value and goes with the call.
RoutineHandle Component::StartRoutine(Routine routine) {
    World* world = gameObject_ ? gameObject_->world() : nullptr;
    if (world == nullptr) {
        Log::Error("routine not started: " + Describe() + " is not in a scene");
        return {};
    }
    if (!gameObject_->activeInHierarchy()) {
        Log::Error("routine not started: " + gameObject_->Describe() + " is inactive");
        return {};
    }
    return world->scheduler().Start(*this, std::move(routine), Describe());
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (gameObject_ && gameObject_->world())
        gameObject_->world()->scheduler().Stop(handle);
}

void Component::StopAllRoutines() {
    if (gameObject_ && gameObject_->world())
        gameObject_->world()->scheduler().StopAll(*this);
}

void Component::Read(Fields&) {}

void Component::NoteStructureChange() {
    if (gameObject_ && gameObject_->world())
        gameObject_->world()->NoteStructureChange();
}

// RegisterHooks fills the table when the component is first asked for a name; later calls only
// look it up.
bool Component::InvokeHook(std::string_view name, const std::string& argument) {
    if (!hooks_) {
        hooks_ = std::make_unique<HookTable>();
        RegisterHooks(*hooks_);
    }
    const auto* hook = hooks_->Find(name);
    if (!hook)
        return false;
    (*hook)(argument);
    return true;
}

}  // namespace engine
