#pragma once
// Lights what the pointer is on when a click would do something there now: a candy, a box, an
// item or an offered item glows a little (its renderers' highlight), with a soft sound as the
// pointer reaches it. What cannot be clicked now stays as it is, and the light goes out as the
// pointer leaves or the thing stops being clickable.
#include <glm/vec3.hpp>

#include "engine/Engine.h"

class HoverHighlighter : public engine::Component {
  public:
    static constexpr glm::vec3 kGlow{0.22f, 0.19f, 0.1f};

    void Update() override;
    void OnDisable() override;

    // The object lit now, or none.
    engine::Ref<engine::GameObject> Lit() const { return _lit; }

  private:
    static void Light(const engine::Ref<engine::GameObject>& object, glm::vec3 glow);

    engine::Ref<engine::GameObject> _lit;
};
