/*
 * Passes the follow target, look-at target and priority straight through to the engine camera on
 * the same object, keeping no copies. Awake finds that camera, so it must have run before the
 * other methods are used.
 */
#include "game/ui/VirtualCamera.h"

void VirtualCamera::Awake() {
    _vcam = GetComponent<engine::VirtualCamera>();
}

engine::Ref<engine::Transform> VirtualCamera::Follow() const {
    return _vcam->follow();
}

void VirtualCamera::SetFollow(const engine::Ref<engine::Transform>& target) {
    _vcam->SetFollow(target);
}

engine::Ref<engine::Transform> VirtualCamera::LookAt() const {
    return _vcam->lookAt();
}

void VirtualCamera::SetLookAt(const engine::Ref<engine::Transform>& target) {
    _vcam->SetLookAt(target);
}

std::int32_t VirtualCamera::Priority() const {
    return _vcam->priority();
}

void VirtualCamera::SetPriority(std::int32_t priority) {
    _vcam->SetPriority(priority);
}
