#pragma once
// The scene's key light, as a lamp gives it (authored class "Light"):
//   {"class": "Light", "type": "spot", "color": [1, 0.9, 0.75], "intensity": 1.2,
//    "range": 4, "spotAngle": 110, "innerSpotAngle": 60,
//    "ambientSky": [0.2, 0.2, 0.25], "ambientGround": [0.08, 0.07, 0.07]}
// A spot light shines from its object's position along its forward axis, fading to nothing at
// its range and across the cone between the inner and the outer angle (full angles, degrees);
// a directional light ("type": "directional") shines along its forward axis from afar. The
// ambient colours light every surface from above and from below. The first enabled light
// lights the scene and casts its shadows; with none the front-end uses a light of its own.
#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

class Light final : public Component {
  public:
    enum class Type { Spot, Directional };

    void Read(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    Type type = Type::Spot;
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    float range = 5.0f;
    float spotAngle = 90.0f;
    float innerSpotAngle = 60.0f;
    glm::vec3 ambientSky{0.42f, 0.44f, 0.5f};
    glm::vec3 ambientGround{0.2f, 0.18f, 0.17f};
};

}  // namespace engine
