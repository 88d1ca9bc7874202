/*
 * Shows each beginner's hint at most once, as long as no match had been finished when the scene
 * started. LateUpdate looks at the round's state and the player's tolerance every frame, and Show
 * ignores a hint already given. All hints share one panel and one countdown, so a new hint
 * replaces the one on view and starts the time again.
 */
#include "game/Feedback/FirstMatchHints.h"

#include "engine/Content.h"
#include "engine/Time.h"
#include "game/Feedback/MatchRecord.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"
#include "game/channel/LocalizationManager.h"

void FirstMatchHints::Read(engine::Fields& fields) {
    fields.Get("_panel", _panel);
    fields.Get("_typewriter", _typewriter);
}

void FirstMatchHints::Start() {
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
    if (!_firstMatch)
        return;
    const engine::Ref<RoundManager> rounds = RoundManager::Existing();
    if (!rounds)
        return;
    switch (rounds->CurrentState()) {
        case RoundStates::SetUp:
            Show(Hint::OpenBoxes);
            break;
        case RoundStates::PlayersTurn:
            Show(Hint::ChooseCandy);
            break;
        case RoundStates::OfferItems:
            Show(Hint::ItemOffer);
            break;
        default:
            break;
    }
    const engine::Ref<UnitManager> units = UnitManager::Existing();
    const engine::Ref<Unit> player = units ? units->PlayerUnit() : engine::Ref<Unit>();
    // The size is cast to int because, compared as unsigned, a negative tolerance would count as
    // huge. With five icons, a tolerance of 4 brings the hint. Coming after the switch, it takes
    // the panel if both fall due in one frame.
    if (player && player->CurrentTolerance() < static_cast<int>(player->ToleranceIcons().size()))
        Show(Hint::Sweetness);
}

void FirstMatchHints::Show(Hint hint) {
    const std::size_t index = static_cast<std::size_t>(hint);
    if (_shown[index])
        return;
    // Marked before anything is shown, since LateUpdate asks again every frame while the state
    // lasts; otherwise the countdown would never run out.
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
