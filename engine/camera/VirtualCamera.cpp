/*
 * Holds a virtual camera's authored settings and moves its transform after its targets. Enabling
 * enters it in the camera service and disabling takes it out; the service then calls TrackTargets
 * each frame before a brain reads the pose.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/Content.h"
#include "engine/camera/CameraService.h"

namespace engine {

void VirtualCamera::Read(Fields& fields) {
    fields.Get("priority", priority_);
    fields.Get("follow", follow_);
    fields.Get("lookAt", lookAt_);
    // An authored offset counts as set even when it is zero, so none is measured later.
    if (fields.Has("followOffset")) {
        fields.Get("followOffset", followOffset_);
        hasFollowOffset_ = true;
    }
    ReadLens(fields, lens_);
}

void VirtualCamera::OnEnable() {
    if (auto* service = CameraService::Find())
        service->Add(*this);
}

void VirtualCamera::OnDisable() {
    // Looked up quietly, since a missing service leaves nothing to remove and is no error here.
    if (auto* service = CameraService::FindQuietly())
        service->Remove(*this);
}

void VirtualCamera::SetPriority(int priority) {
    // Setting the same or a lower priority keeps the old stamp, so it cannot win a tie anew.
    const bool raised = priority > priority_;
    priority_ = priority;
    if (!raised)
        return;
    if (auto* service = CameraService::FindQuietly())
        activationStamp_ = service->NextStamp();
}

void VirtualCamera::SetFollowOffset(glm::vec3 offset) {
    followOffset_ = offset;
    hasFollowOffset_ = true;
}

CameraState VirtualCamera::state() const {
    return {transform().position(), transform().rotation(), lens_};
}

// Follow comes before lookAt because the direction must be taken from the new position.
void VirtualCamera::TrackTargets() {
    if (const Transform* target = follow_.TryGet()) {
        if (!hasFollowOffset_)
            SetFollowOffset(transform().position() - target->position());
        transform().SetPosition(target->position() + followOffset_);
    }
    if (const Transform* target = lookAt_.TryGet()) {
        const glm::vec3 toTarget = target->position() - transform().position();
        const float distance = glm::length(toTarget);
        if (distance <= 1e-6f)
            return;  // standing on it: any direction is as good, keep this one
        const glm::vec3 direction = toTarget / distance;
        // Straight up or down, the world's up says nothing about roll: keep the camera's own.
        const auto across = [&](glm::vec3 up) {
            return glm::length(glm::cross(direction, up)) > 1e-4f;
        };
        glm::vec3 up(0.0f, 1.0f, 0.0f);
        if (!across(up))
            up = transform().up();
        // If the camera's own up also lies along the direction, its forward is at right angles to
        // it and can serve.
        if (!across(up))
            up = transform().forward();
        transform().SetRotation(glm::quatLookAtLH(direction, up));
    }
}

}  // namespace engine
