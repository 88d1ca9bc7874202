#pragma once
// The language table of the menus and notices: key → Chinese text and key → English text,
// loaded once from the text resource "My/lang", and the current language, remembered in the
// setting "lang".
//
// Table format: lines separated by a line feed alone, nothing trimmed (a carriage return stays
// at the end of the English text); each line key=Chinese=English, split at every "=", only the
// first three fields used. A line with fewer than three fields, or a key seen before, is skipped
// with a warning naming its line; a table that cannot be loaded leaves the table empty.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Runtime;
}

class LocalizationManager {
  public:
    static constexpr const char* chinese = "zh";
    static constexpr const char* english = "en";

    // The one manager of this run of the game, created on first use.
    static LocalizationManager& GetInstance();

    std::string language = chinese;
    std::map<std::string, std::string, std::less<>> dic1;  // key → Chinese
    std::map<std::string, std::string, std::less<>> dic2;  // key → English

    void setLang(const std::string& lan);
    // The text of the current language (any code but "zh" reads English); none for a missing key.
    std::optional<std::string> GetValue(std::string_view key) const;
    // The same text in place, for a reader that looks every frame; nullptr for a missing key.
    const std::string* Find(std::string_view key) const;

    // Fills the two maps from the table's text.
    void LoadTable(std::string_view text);

  private:
    LocalizationManager() = default;
};
