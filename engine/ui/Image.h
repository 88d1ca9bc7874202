#pragma once
// A picture widget. What it shows is the override picture when one is set, else its sprite;
// with neither it is a plain rectangle of its colour. fillAmount (kept within 0..1) is how
// much of it a Filled image shows, along fillMethod from fillOrigin.
#include <memory>

#include "engine/Asset.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image final : public Graphic {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::shared_ptr<Texture> sprite;          // authored as a picture's store path
    std::shared_ptr<Texture> overrideSprite;  // shown instead of the sprite while set
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // which edge or corner the fill starts from (0 = left / bottom)
    bool fillClockwise = true;

    void Read(Fields& fields) override;

    // The picture shown: the override when set, else the sprite.
    const std::shared_ptr<Texture>& activeSprite() const {
        return overrideSprite ? overrideSprite : sprite;
    }

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
