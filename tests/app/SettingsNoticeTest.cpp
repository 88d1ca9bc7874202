// The window's notice about the player's settings, in the game's two languages.
#include "app/SettingsNotice.h"

#include <gtest/gtest.h>

namespace {

using engine::SettingsProblem;

// Goes through a table of problem and language pairs and compares the whole text, so a change of
// wording in the notice has to be made here too.
TEST(SettingsNotice, SaysWhatWentWrongInThePlayersLanguage) {
    struct Case {
        SettingsProblem problem;
        const char* language;
        const char* text;
    };
    // No problem gives an empty text in either language. An empty language code gets the Chinese
    // text, as the second NotSaved row shows.
    const Case cases[] = {
        {SettingsProblem::None, "zh", ""},
        {SettingsProblem::None, "en", ""},
        {SettingsProblem::NotRead, "zh", "无法读取你的设置：本次的更改不会保存"},
        {SettingsProblem::NotRead, "en",
         "Your settings could not be read: changes now will not be kept"},
        {SettingsProblem::NotSaved, "zh", "无法保存你的设置：更改只在本次游戏中有效"},
        {SettingsProblem::NotSaved, "", "无法保存你的设置：更改只在本次游戏中有效"},
        {SettingsProblem::NotSaved, "en",
         "Your settings could not be saved: changes last for this session only"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::SettingsNoticeText(c.problem, c.language), c.text) << c.language;
}

}  // namespace
