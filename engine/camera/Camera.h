#pragma once
// The camera the scene is seen through. It looks along its transform's forward (+z), with +x
// to the right and +y up on the screen; the aspect is the runtime's screen's. Authored fields:
// fieldOfView (vertical degrees, 60), nearClipPlane (0.3), farClipPlane (1000).
//
// Screen points are pixels from the bottom-left corner of the screen; viewport points run
// from (0, 0) there to (1, 1) at the top right. A projected point's z is its depth: the
// distance in world units in front of the camera's plane (negative behind it).
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ray.h"
#include "engine/camera/CameraState.h"

namespace engine {

class Camera final : public Component {
  public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // The first enabled camera on an active object tagged "MainCamera", in the order the
    // cameras were enabled; none when there is none.
    static Ref<Camera> main();

    void Read(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    float fieldOfView() const { return lens_.fieldOfView; }
    void SetFieldOfView(float degrees) { lens_.fieldOfView = degrees; }
    float nearClipPlane() const { return lens_.nearClipPlane; }
    void SetNearClipPlane(float distance) { lens_.nearClipPlane = distance; }
    float farClipPlane() const { return lens_.farClipPlane; }
    void SetFarClipPlane(float distance) { lens_.farClipPlane = distance; }
    const LensSettings& lens() const { return lens_; }
    void SetLens(const LensSettings& lens) { lens_ = lens; }

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // Pose and lens together, as a camera brain reads and writes them.
    CameraState state() const;
    void Apply(const CameraState& state);

    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    // A screen point (x, y pixels, z depth) back to the world.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    // From the near plane through the screen point, away from the camera.
    Ray ScreenPointToRay(glm::vec2 screen) const;
    Ray ViewportPointToRay(glm::vec2 viewport) const;

    // For a drawing front-end, in the usual graphics-library convention: camera space looks
    // along -z, and the projection maps the view to clip space with depth from -1 to 1.
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

  private:
    glm::vec2 ScreenSize() const;

    LensSettings lens_;
};

}  // namespace engine
