/*
 * Forwards each static call to the current physics service, which is looked up anew every time.
 * Without one, Installed logs an error naming the call, and the caller gets an empty or zero
 * result.
 */
#include "engine/physics/Physics.h"

#include <string>

#include "engine/Log.h"
#include "engine/physics/PhysicsService.h"

namespace engine {

namespace {
PhysicsService* Installed(const char* what) {
    PhysicsService* service = CurrentPhysics();
    if (!service)
        Log::Error(std::string("Physics.") + what + ": physics is not installed");
    return service;
}
}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    PhysicsService* service = Installed("Raycast");
    return service ? service->Raycast(ray, maxDistance, layerMask) : std::nullopt;
}

std::vector<Ref<Collider>> Physics::OverlapSphere(glm::vec3 center, float radius, int layerMask) {
    PhysicsService* service = Installed("OverlapSphere");
    // An empty list also stands for a missing service; only the log tells that from a sphere that
    // touches nothing.
    return service ? service->OverlapSphere(center, radius, layerMask)
                   : std::vector<Ref<Collider>>{};
}

glm::vec3 Physics::gravity() {
    PhysicsService* service = Installed("gravity");
    return service ? service->gravity() : glm::vec3(0.0f);
}

void Physics::SetGravity(glm::vec3 gravity) {
    if (PhysicsService* service = Installed("SetGravity"))
        service->SetGravity(gravity);
}

}  // namespace engine
