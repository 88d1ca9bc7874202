/*
 * Builds the MissingReference message, telling a reference without a control block from one whose
 * object was destroyed.
 */
#include "engine/Ref.h"

namespace engine {

void ThrowMissingReference(const ObjectControl* control, const std::string& type) {
    if (control == nullptr)
        throw MissingReference("missing " + type + ": the reference is none");
    throw MissingReference("missing " + type + ": " + control->description + " has been destroyed");
}

}  // namespace engine
