#pragma once
// A control that switches the language on every channel (the pause panel's): the same toggle as
// the channel menu's language control, which only some channels show.
#include "engine/Engine.h"

class LanguageToggle : public engine::Component {
  public:
    // changeLang by name, for the control's authored binding.
    void RegisterHooks(engine::HookTable& hooks) override;

    // "zh" becomes "en", anything else "zh"; stored at once and shown within a frame.
    static void changeLang();
};
