/*
 * Keeps one list each of cameras, virtual cameras and brains, and picks among them. Add and Remove
 * keep a list free of duplicates and of references to dead objects left behind. Each frame
 * AfterLateUpdate moves the virtual cameras, then picks the live one and hands it to the enabled
 * brains.
 */
#include "engine/camera/CameraService.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    const Ref<T> ref(&item);
    if (std::find(list.begin(), list.end(), ref) == list.end())
        list.push_back(ref);
}

// Also drops references whose objects are gone.
template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T& item) {
    const Ref<T> ref(&item);
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r == ref; });
}

}  // namespace

// Null both without a current runtime and when that runtime has no camera service, so callers must
// test it.
CameraService* CameraService::FindQuietly() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindService<CameraService>() : nullptr;
}

CameraService* CameraService::Find() {
    auto* service = FindQuietly();
    if (!service)
        Log::Error("cameras are not installed");
    return service;
}

// The first match in list order wins; the result is empty when none qualifies.
Ref<Camera> CameraService::MainCamera() const {
    for (const auto& camera : cameras_) {
        if (camera && camera->isActiveAndEnabled() &&
            camera->gameObject().CompareTag(Camera::kMainCameraTag))
            return camera;
    }
    return {};
}

// One pass keeps the best so far: two cameras of priority 10 with stamps 3 and 5 give the second.
Ref<VirtualCamera> CameraService::LiveVirtualCamera() const {
    Ref<VirtualCamera> best;
    for (const auto& camera : virtualCameras_) {
        if (!camera || !camera->isActiveAndEnabled())
            continue;
        if (!best || camera->priority() > best->priority() ||
            (camera->priority() == best->priority() &&
             camera->activationStamp() > best->activationStamp()))
            best = camera;
    }
    return best;
}

void CameraService::AfterLateUpdate() {
    // Copies: a target's move may not change who takes part, but be safe against it.
    const auto virtualCameras = virtualCameras_;
    for (const auto& camera : virtualCameras) {
        if (camera)
            camera->TrackTargets();
    }
    // Chosen after tracking and once per frame, so the brains share one camera at its new pose.
    const Ref<VirtualCamera> live = LiveVirtualCamera();
    const auto brains = brains_;
    for (const auto& brain : brains) {
        if (brain && brain->isActiveAndEnabled())
            brain->UpdateView(live, time_.deltaTime);
    }
}

void CameraService::Add(Camera& camera) {
    AddOnce(cameras_, camera);
}
void CameraService::Remove(Camera& camera) {
    RemoveFrom(cameras_, camera);
}

void CameraService::Add(VirtualCamera& camera) {
    // Stamped even when already listed: adding again makes it the newest without a second entry.
    camera.SetActivationStamp(NextStamp());
    AddOnce(virtualCameras_, camera);
}
void CameraService::Remove(VirtualCamera& camera) {
    RemoveFrom(virtualCameras_, camera);
}

void CameraService::Add(CameraBrain& brain) {
    AddOnce(brains_, brain);
}
void CameraService::Remove(CameraBrain& brain) {
    RemoveFrom(brains_, brain);
}

}  // namespace engine
