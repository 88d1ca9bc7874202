#pragma once
// Full-screen effects tied to the bodies: a hit flashes the screen's edge and shakes the view a
// little, a gain glows at the edge, and the last death fades the screen (red for the player's,
// to dark for the opponent's) before it leaves for the end scene. The effects run in scaled
// time, so the pause holds them; a scene without the overlays or the camera shows none of them.
#include <string>

#include <glm/vec3.hpp>

#include "engine/Engine.h"
#include "engine/camera/CameraBrain.h"
#include "engine/ui/Image.h"
#include "game/Framework/SingletonBehaviour.h"

class PostProcessingManager : public Framework::SingletonBehaviour<PostProcessingManager> {
  public:
    void Read(engine::Fields& fields) override;
    void Start() override;
    void LateUpdate() override;

    // isPlayer: the death is the player's (a red fade), else the opponent's (a fade to dark).
    engine::Routine DeathVolume(bool isLastDeath, bool isPlayer = true);
    void HeartbeatVolume(bool isPlayer);

    // A health point lost: the edge flashes red and the view shakes, less for the opponent's.
    void Hit(bool isPlayer);
    // A gain: the edge glows in the colour, for strength 0..1.
    void Glow(glm::vec3 color, float strength);

    // For tests and the front-end: what the overlays show now.
    float EdgeAlpha() const;
    float FadeAlpha() const;
    glm::vec3 ShakeOffset() const;

  private:
    struct Pulse {
        glm::vec3 color{0.0f};
        float peak = 0.0f;
        float attack = 0.0f;  // seconds to the peak
        float length = 0.0f;  // seconds in all
        float age = 0.0f;
        float Alpha() const;
    };
    void ShowOverlays();

    std::string _endScene;
    engine::Ref<engine::Image> _edgeImage;
    engine::Ref<engine::Image> _fadeImage;
    engine::Ref<engine::CameraBrain> _cameraBrain;
    Pulse _edge;
    Pulse _shake;  // peak in world units
    glm::vec3 _fadeColor{0.0f};
    float _fadeTarget = 0.0f;
    float _fadeLength = 0.0f;
    float _fadeAge = 0.0f;
};
