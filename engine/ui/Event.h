#pragma once
// An argument-less event with two kinds of listeners: run-time listeners that code adds and
// removes, and persistent listeners authored in content, each calling a named hook of a
// component. Persistent listeners run first, then run-time ones in the order they were added.
//
// Authored as a list:
//   "onClick": [{"target": {"object": "HUD/Menu", "component": "ButtonMgr"},
//                "method": "changeLang", "argument": "optional text for the hook"}]
//
// RemoveListener and RemoveAllListeners touch the run-time listeners only; the authored ones
// stay for the event's whole life. A listener that throws is logged and the rest still run.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Content.h"
#include "engine/Ref.h"

namespace engine {

class Component;

// One authored listener: the hook `method` of the component `target`.
struct PersistentListener {
    Ref<Component> target;
    std::string method;
    std::string argument;
    std::string targetPath;   // as authored, for log lines once the target is gone
    std::string targetClass;  // as authored

    void Read(Fields& fields);
};

class Event {
  public:
    using ListenerId = std::uint64_t;

    ListenerId AddListener(std::function<void()> listener);
    // False when no run-time listener has this id.
    bool RemoveListener(ListenerId id);
    void RemoveAllListeners();
    void Invoke();

    void AddPersistentListener(PersistentListener listener) {
        persistent_.push_back(std::move(listener));
    }
    std::size_t runtimeListenerCount() const { return runtime_.size(); }
    std::size_t persistentListenerCount() const { return persistent_.size(); }

  private:
    friend class Fields;
    struct RuntimeListener {
        ListenerId id;
        std::function<void()> call;
    };
    std::vector<PersistentListener> persistent_;
    std::vector<RuntimeListener> runtime_;
    ListenerId nextId_ = 1;
};

// Lets components read an event field with fields.Get("onClick", onClick).
template <>
void Fields::ReadValue<Event>(const nlohmann::json& value, const std::string& pointer, Event& out);

}  // namespace engine
