/*
 * Drives the edge flash, view shake and closing fade from a few timers. Hit, Glow and DeathVolume
 * only set up a pulse or the fade; LateUpdate ages them each frame, and ShowOverlays turns the
 * ages into image colours and a camera offset. The alpha and offset getters compute from the same
 * state without changing it.
 */
#include "game/Scripts/PostProcessingManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Content.h"
#include "engine/Time.h"
#include "game/GameTypes.h"

namespace {

constexpr float kDeathSeconds = 1.5f;

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

// Rises smoothly to the peak, then falls to zero. With peak 0.7, attack 0.06 and length 0.6, ages
// 0.03 and 0.33 both give 0.35. An attack of 0 skips the rise, and the early return keeps the last
// divisor above zero.
float PostProcessingManager::Pulse::Alpha() const {
    if (age >= length || length <= 0.0f)
        return 0.0f;
    if (age < attack)
        return peak * Smooth(age / attack);
    return peak * (1.0f - Smooth((age - attack) / (length - attack)));
}

void PostProcessingManager::Read(engine::Fields& fields) {
    fields.Get("_endScene", _endScene);
    fields.Get("_edgeImage", _edgeImage);
    fields.Get("_fadeImage", _fadeImage);
    fields.Get("_cameraBrain", _cameraBrain);
}

void PostProcessingManager::Start() {
    ShowOverlays();
}

engine::Routine PostProcessingManager::DeathVolume(bool isLastDeath, bool isPlayer) {
    if (!isLastDeath)
        co_return;
    _fadeColor = isPlayer ? glm::vec3(0.45f, 0.02f, 0.04f) : glm::vec3(0.02f, 0.01f, 0.03f);
    _fadeTarget = isPlayer ? 0.92f : 1.0f;
    _fadeLength = kDeathSeconds;
    _fadeAge = 0.0f;
    // Waits as long as the fade runs, so the screen is about fully covered when the scene changes.
    co_await engine::Wait(kDeathSeconds);
    engine::Log::Info("加载结束场景");
    // Replaces the match scene; every routine of the match ends with it. Should the end scene
    // not load, the match still ends: on the title, or failing that on the first scene.
    engine::SceneManager::LoadScene(_endScene, {"TitleScene", game::kFirstScene});
}

void PostProcessingManager::HeartbeatVolume(bool /*isPlayer*/) {}

void PostProcessingManager::Hit(bool isPlayer) {
    // Replaces a running pulse instead of adding to it, so repeated hits restart the flash and do
    // not build up.
    _edge = Pulse{glm::vec3(0.9f, 0.05f, 0.08f), isPlayer ? 0.7f : 0.45f, 0.06f, 0.6f, 0.0f};
    _shake = Pulse{glm::vec3(0.0f), isPlayer ? 0.035f : 0.02f, 0.0f, 0.4f, 0.0f};
}

void PostProcessingManager::Glow(glm::vec3 color, float strength) {
    // Takes over the edge from a hit's flash but leaves its shake running.
    _edge = Pulse{color, 0.7f * std::clamp(strength, 0.0f, 1.0f), 0.25f, 0.9f, 0.0f};
}

float PostProcessingManager::EdgeAlpha() const {
    return _edge.Alpha();
}

float PostProcessingManager::FadeAlpha() const {
    // A zero length means no fade has begun, and testing it avoids dividing by zero.
    return _fadeLength > 0.0f ? _fadeTarget * Smooth(_fadeAge / _fadeLength) : 0.0f;
}

glm::vec3 PostProcessingManager::ShakeOffset() const {
    const float strength = _shake.Alpha();
    if (strength <= 0.0f)
        return glm::vec3(0.0f);
    // Two quick wobbles out of step: a shake, the same every time.
    const float t = _shake.age;
    return strength * glm::vec3(std::sin(t * 61.0f), std::sin(t * 47.0f + 1.3f), 0.0f);
}

void PostProcessingManager::LateUpdate() {
    const float step = engine::Time::deltaTime();
    _edge.age += step;
    _shake.age += step;
    if (_fadeLength > 0.0f)
        _fadeAge = std::min(_fadeAge + step, _fadeLength);
    // Runs after ageing so the overlays match this frame's ages. The fade's age stops at its
    // length, which holds the screen covered.
    ShowOverlays();
}

void PostProcessingManager::ShowOverlays() {
    if (engine::Image* edge = _edgeImage.TryGet()) {
        const float alpha = EdgeAlpha();
        edge->color = glm::vec4(_edge.color, alpha);
        edge->SetEnabled(alpha > 0.0f);
    }
    if (engine::Image* fade = _fadeImage.TryGet()) {
        const float alpha = FadeAlpha();
        fade->color = glm::vec4(_fadeColor, alpha);
        fade->SetEnabled(alpha > 0.0f);
    }
    if (engine::CameraBrain* brain = _cameraBrain.TryGet())
        brain->SetShakeOffset(ShakeOffset());
}
