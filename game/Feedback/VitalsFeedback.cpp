/*
 * Turns announced changes of health, sweetness and vaccine into a tip text, usually with a sound
 * at the unit and a screen effect. Listen hooks one small lambda to each announcement; the lambda
 * unpacks it and calls the matching Show function, which picks the text, sound and effect. Nothing
 * is stored between calls, so what is shown depends on the announcement alone. Text and screen
 * effects go through helpers that do nothing when their target is absent.
 */
#include "game/Feedback/VitalsFeedback.h"

#include <string>

#include <glm/vec3.hpp>

#include "engine/Transform.h"
#include "game/Feedback/ActionSounds.h"
#include "game/Feedback/FeedbackTexts.h"
#include "game/Scripts/MatchEvents.h"
#include "game/Scripts/PostProcessingManager.h"
#include "game/Scripts/Unit.h"
#include "game/ui/VelUIMgr.h"

namespace VitalsFeedback {

namespace {

// Red, green and blue parts: health glows green, sweetness pink, the vaccine light blue.
constexpr glm::vec3 kHealthGlow(0.35f, 1.0f, 0.45f);
constexpr glm::vec3 kSweetGlow(1.0f, 0.55f, 0.85f);
constexpr glm::vec3 kVaccineGlow(0.35f, 0.85f, 1.0f);

// Without a HUD the text is dropped, and the caller still goes on to its sound and glow.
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

// From before to after, for a change that asked for `requested` points.
void ShowHealthChange(const Unit& unit, bool isPlayer, int before, int after, int requested) {
    // The amount passed to the text is positive either way: 3 to 1 reports a loss of 2, 1 to 2 a
    // gain of 1. An unchanged value is reported as full only if points were asked for; otherwise
    // nothing is shown.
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

void ShowSweetnessChange(const Unit& unit, bool isPlayer, int before, int after) {
    if (after > before) {
        Say(FeedbackTexts::SweetnessUp(isPlayer, after - before));
        ActionSounds::Play(ActionSound::SweetnessUp, Where(unit));
        Glow(kSweetGlow, 0.6f);
    } else if (after < before) {
        Say(FeedbackTexts::SweetnessDown(isPlayer, before - after));
        ActionSounds::Play(ActionSound::SweetnessDown, Where(unit));
    } else {
        // Unlike health, an unchanged value needs no requested amount to be reported as full, so
        // every announcement gives some feedback.
        Say(FeedbackTexts::SweetnessFull(isPlayer));
        ActionSounds::Play(ActionSound::SweetnessUp, Where(unit));
    }
}

void ShowVaccineCancel(const Unit& unit, bool isPlayer) {
    Say(FeedbackTexts::VaccineCancelled(isPlayer));
    ActionSounds::Play(ActionSound::VaccineAbsorb, Where(unit));
    Glow(kVaccineGlow, 0.8f);
}

// Only the tip line changes here, with no sound or screen effect, so the unit's position is not
// needed.
void ShowSweetnessRanOut(const Unit& /*unit*/, bool isPlayer) {
    Say(FeedbackTexts::SweetnessRanOut(isPlayer));
}

// The fatal loss, as it begins.
void ShowLastDeath(const Unit& unit, bool isPlayer) {
    Say(FeedbackTexts::LastDeath(isPlayer));
    // Same sound and screen hit as an ordinary loss in ShowHealthChange; only the text differs.
    ActionSounds::Play(ActionSound::HealthLost, Where(unit));
    Hit(isPlayer);
}

}  // namespace

void Listen(MatchEvents& events) {
    // Each handler dereferences the announced unit unchecked, so whoever announces must set it.
    // The lambdas capture nothing and so keep no object alive or dangling.
    events.On<HealthChanged>([](const HealthChanged& change) {
        ShowHealthChange(*change.unit, change.isPlayer, change.before, change.after,
                         change.requested);
    });
    events.On<SweetnessChanged>([](const SweetnessChanged& change) {
        ShowSweetnessChange(*change.unit, change.isPlayer, change.before, change.after);
    });
    events.On<VaccineCancelled>(
        [](const VaccineCancelled& cancel) { ShowVaccineCancel(*cancel.unit, cancel.isPlayer); });
    events.On<SweetnessRanOut>(
        [](const SweetnessRanOut& out) { ShowSweetnessRanOut(*out.unit, out.isPlayer); });
    events.On<LastDeath>(
        [](const LastDeath& death) { ShowLastDeath(*death.unit, death.isPlayer); });
}

}  // namespace VitalsFeedback
