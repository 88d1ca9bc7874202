/*
 * Installs the engine's subsystems into a runtime, then hands the input service callbacks that
 * reach the UI and look up the scene object under the pointer.
 */
#include "engine/BuiltIns.h"

#include "engine/Runtime.h"
#include "engine/animation/InstallAnimation.h"
#include "engine/audio/InstallAudio.h"
#include "engine/camera/Camera.h"
#include "engine/camera/InstallCameras.h"
#include "engine/input/Input.h"
#include "engine/input/InstallInput.h"
#include "engine/physics/InstallPhysics.h"
#include "engine/physics/Physics.h"
#include "engine/render/InstallRendering.h"
#include "engine/ui/InstallUi.h"
#include "engine/ui/Ui.h"

namespace engine {

namespace {

// The collider's object under a screen point, seen from the main camera.
Ref<GameObject> SceneObjectUnder(glm::vec2 point) {
    const Ref<Camera> camera = Camera::main();
    // Without a main camera there is no ray to cast, so nothing is under the pointer.
    if (!camera)
        return {};
    // The ray stops at the far clip plane, so objects beyond the camera's view depth are not
    // picked.
    const auto hit = Physics::Raycast(camera->ScreenPointToRay(point), camera->farClipPlane());
    if (!hit || !hit->collider)
        return {};
    return Ref<GameObject>(&hit->collider->gameObject());
}

}  // namespace

void InstallBuiltIns(Runtime& runtime) {
    InstallPhysics(runtime);
    InstallRendering(runtime);
    InstallCameras(runtime);
    InstallAnimation(runtime);
    InstallUi(runtime);
    InstallAudio(runtime);
    // Comes before the lookup below, which uses the input service at once.
    InstallInput(runtime);
    // The pointer asks the UI first, then the scene behind it.
    runtime.FindService<InputService>()->SetTargets({
        [](glm::vec2 p) { return Ui::IsPointerOver(p); },
        [](glm::vec2 p) { Ui::PointerDown(p); },
        [](glm::vec2 p) { Ui::PointerUp(p); },
        SceneObjectUnder,
    });
}

}  // namespace engine
