/*
 * Animates a ring from an age that runs from 0 to kSeconds. A turn of the icon restarts the age
 * through Play, LateUpdate advances it, and Draw derives the ring's whole look from it.
 */
#include "game/Feedback/IconPulse.h"

#include <algorithm>

#include "engine/Content.h"
#include "engine/Time.h"
#include "game/Scripts/HealthIcon.h"
#include "game/Scripts/ToleranceIcon.h"

namespace {

constexpr glm::vec4 kLitColor(1.0f, 0.82f, 0.3f, 1.0f);
constexpr glm::vec4 kOutColor(1.0f, 0.2f, 0.2f, 1.0f);

}  // namespace

void IconPulse::Read(engine::Fields& fields) {
    fields.Get("_ring", _ring);
}

void IconPulse::Awake() {
    if (_ring)
        _ringRect = _ring->GetComponent<engine::UIRect>();
    if (_ringRect)
        _size = _ringRect->sizeDelta().x;
    const auto play = [this](bool lit) { Play(lit); };
    if (const auto health = GetComponent<HealthIcon>())
        health->turned.Listen(*this, play);
    if (const auto tolerance = GetComponent<ToleranceIcon>())
        tolerance->turned.Listen(*this, play);
    // The age starts at its end value, so this first draw hides the ring.
    Draw();
}

void IconPulse::Play(bool lit) {
    _color = lit ? kLitColor : kOutColor;
    _age = 0.0f;
    Draw();
}

void IconPulse::LateUpdate() {
    if (!Playing())
        return;
    // Capped at the end value, so the last frame draws t = 1 and switches the ring off before
    // Playing turns false.
    _age = std::min(_age + engine::Time::deltaTime(), kSeconds);
    Draw();
}

void IconPulse::Draw() {
    engine::Image* ring = _ring.TryGet();
    if (!ring)
        return;
    const float t = std::clamp(_age / kSeconds, 0.0f, 1.0f);
    ring->SetEnabled(t < 1.0f);
    // Halfway, at t = 0.5, the alpha is 0.25 of the colour's and the size 1.35 times the rest
    // size.
    ring->color = glm::vec4(glm::vec3(_color), _color.a * (1.0f - t) * (1.0f - t));
    if (_ringRect)
        _ringRect->SetSizeDelta(glm::vec2(_size * (0.9f + 0.9f * t)));
}
