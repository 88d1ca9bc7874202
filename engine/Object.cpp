/*
 * Gives every object a control block with a rising id, and on destruction leaves its description
 * there for remaining references.
 */
#include "engine/Object.h"

#include "engine/TypeName.h"

namespace engine {

namespace {
int nextInstanceId = 1;
}

Object::Object() : control_(std::make_shared<ObjectControl>()) {
    control_->object = this;
    control_->instanceId = nextInstanceId++;
}

Object::~Object() {
    MarkDestroyed();
}

std::string Object::Describe() const {
    return ShortTypeName(typeid(*this));
}

void Object::MarkDestroyed() {
    // A repeated call, such as the base destructor's, keeps the first description.
    if (control_->object == nullptr)
        return;
    control_->description = Describe();
    control_->object = nullptr;
}

}  // namespace engine
