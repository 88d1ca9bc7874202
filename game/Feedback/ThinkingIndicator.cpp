/*
 * Polls the round manager every frame and shows the indicator while it is the opponent's turn and
 * no animation plays. _shown holds the last state, so the object is switched only on a change,
 * which also restarts the dots.
 */
#include "game/Feedback/ThinkingIndicator.h"

#include <string>

#include "engine/Content.h"
#include "engine/Time.h"
#include "game/Scripts/RoundManager.h"
#include "game/channel/LocalizationManager.h"

namespace {

constexpr float kDotSeconds = 0.35f;

}  // namespace

void ThinkingIndicator::Read(engine::Fields& fields) {
    fields.Get("_indicator", _indicator);
    fields.Get("_label", _label);
}

void ThinkingIndicator::Start() {
    Show(false);
}

void ThinkingIndicator::LateUpdate() {
    const engine::Ref<RoundManager> rounds = RoundManager::Existing();
    const bool thinking =
        rounds && rounds->CurrentState() == RoundStates::EnemysTurn && !rounds->AnimationPlaying();
    if (thinking != _shown) {
        Show(thinking);
        _age = 0.0f;
    }
    if (!_shown || !_label)
        return;
    _age += engine::Time::deltaTime();
    // Cycles through one, two and three dots: at 0.8 s, 0.8 / 0.35 truncates to 2, giving three
    // dots, and from 1.05 s it is one again.
    const int dots = 1 + static_cast<int>(_age / kDotSeconds) % 3;
    _label->text = LocalizationManager::GetInstance().Translate("思考中") +
                   std::string(static_cast<std::size_t>(dots), '.');
}

void ThinkingIndicator::Show(bool shown) {
    _shown = shown;
    if (_indicator)
        _indicator->SetActive(shown);
}
