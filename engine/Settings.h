#pragma once
// Player settings that outlive the process: string or integer entries under string keys,
// kept in <data dir>/settings.json and saved after every change.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class SettingsStore {
  public:
    // Loads <directory>/settings.json if it exists. An empty directory keeps the settings in
    // memory only: nothing is ever read or written.
    explicit SettingsStore(std::filesystem::path directory);

    // Two stores saving to one file would overwrite each other's changes.
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    SettingsStore(SettingsStore&&) = default;
    SettingsStore& operator=(SettingsStore&&) = default;

    // A getter returns its default when the key is missing or holds the other type.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    bool HasKey(std::string_view key) const;

    // Each change is written to disk before returning; a key takes the type of its last value.
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // $XDG_DATA_HOME/sugarduel, else $HOME/.local/share/sugarduel, else ./sugarduel-data.
    static std::filesystem::path DefaultDirectory();

    // <directory>/settings.json, or empty for a memory-only store.
    const std::filesystem::path& FilePath() const { return file_; }

  private:
    using Value = std::variant<std::string, int>;

    void Put(std::string_view key, Value value);
    void Load();
    void Save();

    std::filesystem::path directory_;
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> entries_;
    // Set when the last save failed, so the next change is written even if it changes nothing.
    bool unsaved_ = false;
};

}  // namespace engine
