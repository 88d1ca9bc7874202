#pragma once
// The settings file's text: a JSON object of string and 32-bit integer entries. Reading keeps
// every well-formed entry and names the others, so one bad entry costs only itself.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using SettingsValue = std::variant<std::string, int>;
using SettingsEntries = std::map<std::string, SettingsValue, std::less<>>;

struct SettingsEntryFault {
    std::string key;
    std::string reason;  // what the value is instead, never the value itself
};

struct SettingsText {
    SettingsEntries entries;
    std::vector<SettingsEntryFault> badEntries;
    // What is wrong with the text as a whole ("" when nothing is); the entries before the
    // fault are still read.
    std::string fault;

    bool clean() const { return badEntries.empty() && fault.empty(); }
};

SettingsText ReadSettingsText(std::string_view text);
std::string WriteSettingsText(const SettingsEntries& entries);

// A key as a log line shows it: quoted and cut short when long.
std::string QuotedKey(std::string_view key);

}  // namespace engine
