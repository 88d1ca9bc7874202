/*
 * Turns the outcome of a vital's change into a tip text, a sound at the unit and a screen effect.
 * The functions keep no state and alter no vital; the caller passes in what happened. The helpers
 * look up the HUD and the screen effects on each call and skip their part when there is none.
 */
#include "game/Feedback/VitalsFeedback.h"

#include <string>

#include <glm/vec3.hpp>

#include "engine/Transform.h"
#include "game/Feedback/ActionSounds.h"
#include "game/Feedback/FeedbackTexts.h"
#include "game/Scripts/PostProcessingManager.h"
#include "game/Scripts/Unit.h"
#include "game/ui/VelUIMgr.h"

namespace VitalsFeedback {

namespace {

constexpr glm::vec3 kHealthGlow(0.35f, 1.0f, 0.45f);
constexpr glm::vec3 kSweetGlow(1.0f, 0.55f, 0.85f);
constexpr glm::vec3 kVaccineGlow(0.35f, 0.85f, 1.0f);

void Say(const std::string& text) {
    if (const auto hud = VelUIMgr::Existing())
        hud->SetRoundTipText(text);
}

glm::vec3 Where(const Unit& unit) {
    return unit.transform().position();
}

void Glow(glm::vec3 color, float strength) {
    if (const auto screen = PostProcessingManager::Existing())
        screen->Glow(color, strength);
}

void Hit(bool isPlayer) {
    if (const auto screen = PostProcessingManager::Existing())
        screen->Hit(isPlayer);
}

}  // namespace

// Reports what took effect, not what was asked: going from 2 to 3 with 2 requested tells of one
// point gained. When the value did not move, a positive request means the gain met full health and
// is told so, while a request of zero or less passes in silence.
void HealthChanged(const Unit& unit, bool isPlayer, int before, int after, int requested) {
    if (after < before) {
        Say(FeedbackTexts::HealthLost(isPlayer, before - after));
        ActionSounds::Play(ActionSound::HealthLost, Where(unit));
        Hit(isPlayer);
    } else if (after > before) {
        Say(FeedbackTexts::HealthGained(isPlayer, after - before));
        ActionSounds::Play(ActionSound::HealthGained, Where(unit));
        Glow(kHealthGlow, 1.0f);
    } else if (requested > 0) {
        Say(FeedbackTexts::HealthFull(isPlayer));
        ActionSounds::Play(ActionSound::SweetnessUp, Where(unit));
    }
}

// Takes no requested amount, unlike HealthChanged, so equal values are told as sweetness already
// full. A loss has a text and a sound but no screen effect.
void ToleranceChanged(const Unit& unit, bool isPlayer, int before, int after) {
    if (after > before) {
        Say(FeedbackTexts::SweetnessUp(isPlayer, after - before));
        ActionSounds::Play(ActionSound::SweetnessUp, Where(unit));
        Glow(kSweetGlow, 0.6f);
    } else if (after < before) {
        Say(FeedbackTexts::SweetnessDown(isPlayer, before - after));
        ActionSounds::Play(ActionSound::SweetnessDown, Where(unit));
    } else {
        Say(FeedbackTexts::SweetnessFull(isPlayer));
        ActionSounds::Play(ActionSound::SweetnessUp, Where(unit));
    }
}

void VaccineCancelled(const Unit& unit, bool isPlayer) {
    Say(FeedbackTexts::VaccineCancelled(isPlayer));
    ActionSounds::Play(ActionSound::VaccineAbsorb, Where(unit));
    Glow(kVaccineGlow, 0.8f);
}

// Gives words alone, with no sound or screen effect of its own.
void SweetnessRanOut(const Unit& /*unit*/, bool isPlayer) {
    Say(FeedbackTexts::SweetnessRanOut(isPlayer));
}

// Uses the same sound and screen hit as an ordinary lost health point; only the text differs.
void LastDeath(const Unit& unit, bool isPlayer) {
    Say(FeedbackTexts::LastDeath(isPlayer));
    ActionSounds::Play(ActionSound::HealthLost, Where(unit));
    Hit(isPlayer);
}

}  // namespace VitalsFeedback
