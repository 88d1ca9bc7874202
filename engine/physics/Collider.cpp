/*
 * Ties colliders to the physics service: enabling registers them, disabling unregisters them, and
 * shape changes are passed on only in between, through the stored service_ pointer. Each shape's
 * Read loads the common fields before its own.
 */
#include "engine/physics/Collider.h"

#include "engine/Content.h"
#include "engine/Log.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Ref<Rigidbody> Collider::attachedRigidbody() const {
    for (const GameObject* o = &gameObject(); o; o = o->parentObject()) {
        for (const auto& body : o->GetComponents<Rigidbody>()) {
            // A disabled or inactive body is passed over, so one further up can still take the
            // collider.
            if (body->isActiveAndEnabled())
                return body;
        }
    }
    return {};
}

void Collider::ShapeChanged() {
    if (service_)
        service_->ShapeChanged();
}

void Collider::Read(Fields& fields) {
    fields.Get("center", center_);
    fields.Get("isTrigger", isTrigger_);
}

void Collider::OnEnable() {
    service_ = CurrentPhysics();
    if (!service_) {
        Log::Warning(Describe() + ": physics is not installed");
        return;
    }
    service_->Register(*this);
}

void Collider::OnDisable() {
    if (service_)
        service_->Unregister(*this);
    // From here ShapeChanged does nothing until the collider is enabled again.
    service_ = nullptr;
}

void BoxCollider::Read(Fields& fields) {
    Collider::Read(fields);
    fields.Get("size", size_);
}

void SphereCollider::Read(Fields& fields) {
    Collider::Read(fields);
    fields.Get("radius", radius_);
}

void CapsuleCollider::Read(Fields& fields) {
    Collider::Read(fields);
    fields.Get("radius", radius_);
    fields.Get("height", height_);
    fields.Get("direction", direction_);
}

}  // namespace engine
