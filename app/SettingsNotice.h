#pragma once
// The short notice the window shows when the player's settings could not be read or saved, in
// the language the player reads the game in.
#include <string>
#include <string_view>

#include "engine/Settings.h"

namespace app {

// "" for no problem; English for the language code "en", Chinese otherwise.
std::string SettingsNoticeText(engine::SettingsProblem problem, std::string_view language);

}  // namespace app
