/*
 * Shows each hint at most once, and only if no match had been finished when the component started.
 * Event handlers just note what became due; LateUpdate then reads and clears those notes, shows
 * the hint and runs its timer. Show marks a hint as used, while Type only writes the text, so a
 * language change can retype it without counting it again.
 */
#include "game/Feedback/FirstMatchHints.h"

#include <utility>

#include "engine/Content.h"
#include "engine/Time.h"
#include "game/Feedback/MatchRecord.h"
#include "game/Scripts/MatchEvents.h"
#include "game/Scripts/Unit.h"
#include "game/channel/LocalizationManager.h"

namespace {

// The hint a state of the round machine calls for, or Count for none.
FirstMatchHints::Hint HintOf(RoundStates state) {
    switch (state) {
        case RoundStates::SetUp:
            return FirstMatchHints::Hint::OpenBoxes;
        case RoundStates::PlayersTurn:
            return FirstMatchHints::Hint::ChooseCandy;
        case RoundStates::OfferItems:
            return FirstMatchHints::Hint::ItemOffer;
        default:
            return FirstMatchHints::Hint::Count;
    }
}

}  // namespace

void FirstMatchHints::Read(engine::Fields& fields) {
    fields.Get("_panel", _panel);
    fields.Get("_typewriter", _typewriter);
}

void FirstMatchHints::Awake() {
    // Before any start: the match's first set-up is announced from the round machine's.
    MatchEvents& events = MatchEvents::Current();
    // Only the last state of a frame counts: a state without a hint sets Count and so drops one
    // noted earlier in that frame.
    events.On<RoundStateChanged>(
        *this, [this](const RoundStateChanged& change) { _dueForState = HintOf(change.state); });
    events.On<SweetnessChanged>(*this, [this](const SweetnessChanged& change) {
        if (change.isPlayer)
            _sweetnessDropped = change.unit;
    });
}

void FirstMatchHints::Start() {
    // Read once, so the count going up at this match's end does not change the answer midway.
    _firstMatch = MatchRecord::MatchesFinished() == 0;
    Hide();
}

const char* FirstMatchHints::Text(Hint hint) {
    switch (hint) {
        case Hint::OpenBoxes:
            return "提示：点击糖盒把它打开，糖果会撒在桌上。";
        case Hint::ChooseCandy:
            return "提示：点击一颗糖果吃下它。指向糖果或糖盒能看到说明。";
        case Hint::Sweetness:
            return "提示：甜腻值耗尽会失去1点生命，之后甜腻值回满。";
        case Hint::ItemOffer:
            return "提示：从四个道具中挑两个，在你的回合点击道具使用。";
        case Hint::Count:
            break;
    }
    return "";
}

bool FirstMatchHints::Showing() const {
    return _panel && _panel->activeSelf();
}

void FirstMatchHints::LateUpdate() {
    if (Showing()) {
        _left -= engine::Time::deltaTime();
        if (_left <= 0.0f)
            Hide();
        else if (LocalizationManager::GetInstance().language != _typedIn)
            Type(_current);
    }
    // Both notes are cleared even when no hints are wanted, so an old moment cannot show later.
    const Hint dueForState = std::exchange(_dueForState, Hint::Count);
    const engine::Ref<Unit> player = std::exchange(_sweetnessDropped, {});
    if (!_firstMatch)
        return;
    if (dueForState != Hint::Count)
        Show(dueForState);
    // One icon stands for one full step, so with 5 icons a level of 4 shows the hint and a level
    // of 5 does not. Coming second, it replaces a state hint due in the same frame, which still
    // counts as shown.
    if (player && player->CurrentTolerance() < static_cast<int>(player->ToleranceIcons().size()))
        Show(Hint::Sweetness);
}

void FirstMatchHints::Show(Hint hint) {
    const std::size_t index = static_cast<std::size_t>(hint);
    // The hint must be a real one: Count would index past the end of the array.
    if (_shown[index])
        return;
    _shown[index] = true;
    ++_timesShown;
    _left = kShownSeconds;
    if (_panel)
        _panel->SetActive(true);
    Type(hint);
}

void FirstMatchHints::Type(Hint hint) {
    // In the language of the moment: a half-typed text has no line in the table.
    LocalizationManager& language = LocalizationManager::GetInstance();
    _current = hint;
    _typedIn = language.language;
    if (_typewriter)
        _typewriter->Type(language.Translate(Text(hint)));
}

void FirstMatchHints::Hide() {
    if (_panel)
        _panel->SetActive(false);
}
