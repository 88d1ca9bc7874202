/*
 * Flips the stored language and passes the same code to the manager.
 */
#include "game/channel/LanguageToggle.h"

#include <string>

#include "game/channel/LocalizationManager.h"

void LanguageToggle::changeLang() {
    engine::SettingsStore& settings = engine::Settings();
    const std::string next = settings.GetString("lang") == LocalizationManager::chinese
                                 ? LocalizationManager::english
                                 : LocalizationManager::chinese;
    // Stored before GetInstance: a manager created by that call reads this setting, so it starts
    // in the new language.
    settings.SetString("lang", next);
    LocalizationManager::GetInstance().setLang(next);
}

void LanguageToggle::RegisterHooks(engine::HookTable& hooks) {
    hooks.Add("changeLang", std::function<void()>([] { changeLang(); }));
}
