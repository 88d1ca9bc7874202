/*
 * Registers the menu components with the runtime, each under a string equal to its class name, and
 * adds one start hook. The strings are the lookup names, so renaming a class here does not rename
 * its entry.
 */
#include "engine/Runtime.h"
#include "game/GameTypes.h"
#include "game/channel/ButtonMgr.h"
#include "game/channel/ClickRewardPanel.h"
#include "game/channel/DeepLinkMgr.h"
#include "game/channel/Health.h"
#include "game/channel/LanguageToggle.h"
#include "game/channel/LocalizationImage.h"
#include "game/channel/LocalizationText.h"
#include "game/channel/TranslatedText.h"

namespace game {

void RegisterChannelMenuTypes(engine::Runtime& runtime) {
    runtime.components().Register<LocalizationText>("LocalizationText");
    runtime.components().Register<LocalizationImage>("LocalizationImage");
    runtime.components().Register<TranslatedText>("TranslatedText");
    runtime.components().Register<ButtonMgr>("ButtonMgr");
    runtime.components().Register<LanguageToggle>("LanguageToggle");
    runtime.components().Register<Health>("Health");
    runtime.components().Register<DeepLinkMgr>("DeepLinkMgr");
    runtime.components().Register<ClickRewardPanel>("ClickRewardPanel");
    // Passed without an object, so the hook does not depend on a Health component existing in a
    // scene.
    runtime.AddApplicationStartHook(&Health::OnApplicationStart);
}

}  // namespace game
