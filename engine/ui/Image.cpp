/*
 * Reads an image's fields and keeps its fill amount within 0..1.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/Content.h"

namespace engine {

void Image::Read(Fields& fields) {
    Graphic::Read(fields);
    fields.Get("sprite", sprite);
    fields.Get("overrideSprite", overrideSprite);
    fields.Get("type", type);
    fields.Get("fillMethod", fillMethod);
    fields.Get("fillOrigin", fillOrigin);
    fields.Get("fillClockwise", fillClockwise);
    // Seeded with the current value so an absent field keeps it, then stored through the setter
    // for its range check.
    float amount = fillAmount_;
    fields.Get("fillAmount", amount);
    SetFillAmount(amount);
}

void Image::SetFillAmount(float amount) {
    // NaN is handled first because std::clamp would return it unchanged.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace engine
