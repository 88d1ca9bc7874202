#include "engine/Runtime.h"
#include "game/Feedback/ActionSounds.h"
#include "game/Feedback/AudioSettings.h"
#include "game/Feedback/BackgroundMusic.h"
#include "game/Feedback/EndScreenResult.h"
#include "game/Feedback/FirstMatchHints.h"
#include "game/Feedback/HoverHighlighter.h"
#include "game/Feedback/IconPulse.h"
#include "game/Feedback/MatchRecord.h"
#include "game/Feedback/ThinkingIndicator.h"
#include "game/Feedback/VaccineMarker.h"
#include "game/GameTypes.h"
#include "game/ui/HowToPlayPanel.h"
#include "game/ui/SettingChoice.h"
#include "game/ui/SettingSwitch.h"
#include "game/ui/VolumeControl.h"

namespace game {

void RegisterFeedbackTypes(engine::Runtime& runtime) {
    auto& components = runtime.components();
    components.Register<ActionSounds>("ActionSounds");
    components.Register<BackgroundMusic>("BackgroundMusic");
    components.Register<EndScreenResult>("EndScreenResult");
    components.Register<FirstMatchHints>("FirstMatchHints");
    components.Register<HoverHighlighter>("HoverHighlighter");
    components.Register<IconPulse>("IconPulse");
    components.Register<MatchRecord>("MatchRecord");
    components.Register<ThinkingIndicator>("ThinkingIndicator");
    components.Register<VaccineMarker>("VaccineMarker");
    components.Register<HowToPlayPanel>("HowToPlayPanel");
    components.Register<SettingSwitch>("SettingSwitch");
    components.Register<SettingChoice>("SettingChoice");
    components.Register<VolumeControl>("VolumeControl");
    // The player's sound settings hold from the first scene on.
    runtime.AddApplicationStartHook(&AudioSettings::Apply);
}

}  // namespace game
