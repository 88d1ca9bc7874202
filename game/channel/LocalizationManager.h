#pragma once
// The language table of the menus and notices: key → Chinese text and key → English text,
// loaded once from the text resource "My/lang", and the current language, remembered in the
// setting "lang".
//
// Table format: lines separated by a line feed alone, nothing trimmed (a carriage return stays
// at the end of the English text); each line key=Chinese=English, split at every "=", only the
// first three fields used. A byte-order mark before the first key is dropped. A line with fewer
// than three fields, or a key seen before, is skipped with a warning naming its line; a table
// that cannot be loaded leaves the table empty.
//
// Texts the game writes in Chinese (tips, pop-ups, notices) are looked up by their Chinese text:
// the table's line whose Chinese column holds that text gives its English. A text with figures
// in it that has no line of its own reads the line written with "{n}" for each run of digits,
// the figures put back in their order ("回合数：{n}" gives "回合数：3" its English).
#include <cstdint>
#include <map>
#include <optional>
#include <set>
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
    // The manager if it exists already, else none. For widgets woken while a scene is built,
    // before the channel that picks a first start's language may be known.
    static LocalizationManager* Existing();

    std::string language = chinese;
    std::map<std::string, std::string, std::less<>> dic1;  // key → Chinese
    std::map<std::string, std::string, std::less<>> dic2;  // key → English

    void setLang(const std::string& lan);
    // The text of the current language (any code but "zh" reads English); none for a missing key.
    std::optional<std::string> GetValue(std::string_view key) const;
    // The same text in place, for a reader that looks every frame; nullptr for a missing key.
    // It stays in place until the revision changes.
    const std::string* Find(std::string_view key) const;
    // Changes with the language and with the table.
    std::uint64_t revision() const { return revision_; }

    // The text in the current language of a text written in Chinese, line by line: in Chinese
    // it stands as it is; in English each line the table has reads its English column, and a
    // line it lacks stays as written, with one warning per line.
    std::string Translate(std::string_view chinese);
    // A key the table lacks, told once per key (the caller keeps showing its authored text).
    void ReportMissingKey(std::string_view key);

    // Fills the two maps from the table's text; `source` names it in the warnings (the file it
    // was read from; "" names the table by its resource path).
    void LoadTable(std::string_view text, std::string_view source = "");

  private:
    LocalizationManager() = default;
    std::string TranslateLine(std::string_view line);

    std::map<std::string, std::string, std::less<>> keyByChinese_;  // the first key wins
    std::set<std::string, std::less<>> reported_;                   // missing keys and lines told
    std::uint64_t revision_ = 0;
};
