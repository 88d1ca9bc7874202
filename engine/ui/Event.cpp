/*
 * Keeps and fires the two listener lists of an event. Authored listeners are read from JSON and
 * reach their component by hook name, while run-time ones are plain callables found again by id.
 * Invoke works on copies of both lists and sends each call through Guarded, so one failing
 * listener does not stop those after it.
 */
#include "engine/ui/Event.h"

#include <algorithm>
#include <exception>

#include "engine/Component.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/TypeName.h"

namespace engine {

namespace {

// The name used in log lines: the authored class first, then the registered one, then the C++ type
// name. A UIRect, for example, is registered as "RectTransform", which is the name content authors
// know.
std::string ClassOf(const PersistentListener& listener, const Component& target) {
    if (!listener.targetClass.empty())
        return listener.targetClass;
    if (Runtime* runtime = Runtime::TryCurrent()) {
        std::string registered = runtime->components().NameOf(typeid(target));
        if (!registered.empty())
            return registered;
    }
    return ShortTypeName(typeid(target));
}

void CallPersistent(const PersistentListener& listener) {
    // The target may have been destroyed since loading, so it is looked up at each call, and the
    // authored path and class stand in for it in the message.
    Component* target = listener.target.TryGet();
    if (!target) {
        Log::Error("event listener '" + listener.method + "': its target " +
                   (listener.targetPath.empty() ? std::string("(none)")
                                                : "'" + listener.targetPath + "'") +
                   (listener.targetClass.empty() ? "" : " " + listener.targetClass) +
                   " is missing");
        return;
    }
    // Starts as true so that a hook that throws, and so never assigns it, is not also reported as
    // a missing hook.
    bool answered = true;
    Guarded(
        [&] {
            return "event listener " + ClassOf(listener, *target) + "." + listener.method + " on " +
                   target->gameObject().Describe();
        },
        [&] { answered = target->InvokeHook(listener.method, listener.argument); });
    if (!answered) {
        Log::Error("event listener: " + ClassOf(listener, *target) + " on " +
                   target->gameObject().Describe() + " has no hook '" + listener.method + "'");
    }
}

}  // namespace

void PersistentListener::Read(Fields& fields) {
    // The path and class are copied from the raw JSON as text because the resolved reference
    // cannot supply them once its target is gone.
    const auto& json = fields.json();
    // An absent or null target passes this block untouched and is left to the Require call below.
    if (const auto t = json.find("target"); t != json.end() && !t->is_null()) {
        if (!t->is_object() || !t->contains("component"))
            throw ContentError(fields.pointer() + "/target",
                               "a listener's target is {\"object\": path, \"component\": class}");
        if (const auto path = t->find("object"); path != t->end() && path->is_string())
            targetPath = *path;
        if (const auto cls = t->find("component"); cls != t->end() && cls->is_string())
            targetClass = *cls;
    }
    fields.Require("target", target);
    fields.Require("method", method);
    fields.Get("argument", argument);
}

Event::ListenerId Event::AddListener(std::function<void()> listener) {
    // Ids start at 1 and only count up, even after RemoveAllListeners, so an old id cannot remove
    // a newer listener.
    const ListenerId id = nextId_++;
    runtime_.push_back({id, std::move(listener)});
    return id;
}

bool Event::RemoveListener(ListenerId id) {
    const auto it = std::find_if(runtime_.begin(), runtime_.end(),
                                 [id](const RuntimeListener& l) { return l.id == id; });
    if (it == runtime_.end())
        return false;
    runtime_.erase(it);
    return true;
}

void Event::RemoveAllListeners() {
    runtime_.clear();
}

void Event::Invoke() {
    // Copies: a listener may add or remove listeners; that counts from the next call.
    const std::vector<PersistentListener> persistent = persistent_;
    const std::vector<RuntimeListener> listeners = runtime_;
    // Since the copies are what is walked, a listener removed during this call by an earlier one
    // still runs this time.
    for (const auto& listener : persistent)
        CallPersistent(listener);
    for (const auto& listener : listeners) {
        // Calling an empty std::function throws std::bad_function_call, so empty ones are passed
        // over.
        if (!listener.call)
            continue;
        Guarded("event listener", listener.call);
    }
}

template <>
void Fields::ReadValue<Event>(const nlohmann::json& value, const std::string& pointer, Event& out) {
    // Null means no authored listeners; run-time listeners are not affected by reading.
    if (value.is_null()) {
        out.persistent_.clear();
        return;
    }
    if (!value.is_array())
        WrongType(pointer, "a list of listeners", value);
    ReadValue(value, pointer, out.persistent_);
}

}  // namespace engine
