/*
 * Turns a settings problem and a language code into one fixed sentence, chosen without any stored
 * state.
 */
#include "app/SettingsNotice.h"

namespace app {

std::string SettingsNoticeText(engine::SettingsProblem problem, std::string_view language) {
    const bool english = language == "en";
    switch (problem) {
        case engine::SettingsProblem::NotRead:
            return english ? "Your settings could not be read: changes now will not be kept"
                           : "无法读取你的设置：本次的更改不会保存";
        case engine::SettingsProblem::NotSaved:
            return english ? "Your settings could not be saved: changes last for this session only"
                           : "无法保存你的设置：更改只在本次游戏中有效";
        // None breaks out to the empty string after the switch, so a caller can test for empty
        // text.
        case engine::SettingsProblem::None:
            break;
    }
    return {};
}

}  // namespace app
