#pragma once
// Base of everything the engine hands out references to: scene objects, components, assets.
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared between an object and every reference to it; outlives the object so a reference
// can tell that it is gone and say what it pointed at.
struct ObjectControl {
    Object* object = nullptr;  // null once the object is destroyed
    std::string description;   // "name (Class)", refreshed when the object dies
    int instanceId = 0;
};

class Object {
  public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int GetInstanceID() const { return control_->instanceId; }
    const std::shared_ptr<ObjectControl>& control() const { return control_; }
    // What a log line calls this object.
    virtual std::string Describe() const;

    // The object is gone for every reference from now on (its memory may live a little longer).
    // Called by the engine when it destroys the object.
    void MarkDestroyed();

  private:
    std::shared_ptr<ObjectControl> control_;
};

}  // namespace engine
