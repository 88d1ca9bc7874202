/*
 * Makes the rigid body and collider types known to the runtime by name and adds a physics service
 * working on its world.
 */
#include "engine/physics/InstallPhysics.h"

#include "engine/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void InstallPhysics(Runtime& runtime) {
    ComponentRegistry& components = runtime.components();
    components.Register<Rigidbody>("Rigidbody");
    components.Register<BoxCollider>("BoxCollider");
    components.Register<SphereCollider>("SphereCollider");
    components.Register<CapsuleCollider>("CapsuleCollider");
    // Keeps an existing service, and the bodies it holds, when this is called again.
    if (!runtime.FindService<PhysicsService>())
        runtime.AddService(std::make_unique<PhysicsService>(&runtime.world()));
}

}  // namespace engine
