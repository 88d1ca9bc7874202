#include "engine/Runtime.h"
#include "game/Feedback/ActionSounds.h"
#include "game/Feedback/AudioSettings.h"
#include "game/Feedback/BackgroundMusic.h"
#include "game/Feedback/EndScreenResult.h"
#include "game/Feedback/FirstMatchHints.h"
#include "game/Feedback/HoverHighlighter.h"
#include "game/Feedback/IconPulse.h"
#include "game/Feedback/ItemTips.h"
#include "game/Feedback/MatchPace.h"
#include "game/Feedback/MatchRecord.h"
#include "game/Feedback/ThinkingIndicator.h"
#include "game/Feedback/VaccineMarker.h"
#include "game/Feedback/VitalsFeedback.h"
#include "game/GameTypes.h"
#include "game/Scripts/MatchEvents.h"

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
    // What the match announces is counted, heard and shown from its first scene on; these keep
    // no state of their own, so they listen for the whole run.
    MatchEvents& events = MatchEvents::Of(runtime);
    MatchRecord::Listen(events);
    ActionSounds::Listen(events);
    VitalsFeedback::Listen(events);
    ItemTips::Listen(events);
    MatchPace::Listen(events);
    // The player's sound settings hold from the first scene on.
    runtime.AddApplicationStartHook(&AudioSettings::Apply);
}

}  // namespace game
