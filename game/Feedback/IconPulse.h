#pragma once
// A ring that swells and fades round a vital's icon (a HealthIcon or ToleranceIcon on its
// object) when it changes: golden when the icon lights, red when it goes out. The ring is a picture
// of its own beside the icon's, so an icon that has just gone out still shows where it was.
#include <glm/vec4.hpp>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

class IconPulse : public engine::Component {
  public:
    static constexpr float kSeconds = 0.55f;

    void Read(engine::Fields& fields) override;
    void Awake() override;
    void LateUpdate() override;

    void Play(bool lit);
    bool Playing() const { return _age < kSeconds; }

  private:
    void Draw();

    engine::Ref<engine::Image> _ring;
    engine::Ref<engine::UIRect> _ringRect;
    glm::vec4 _color{1.0f};
    float _size = 0.0f;  // the ring's size at rest
    float _age = kSeconds;
};
