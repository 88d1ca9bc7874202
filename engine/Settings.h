#pragma once
// Player settings that outlive the process: string or integer entries under string keys,
// kept in <data dir>/settings.json and saved after every change.
//
// A file that cannot be read is left as it is: the session runs on settings in memory and
// writes nothing. A file with bad entries keeps its good ones; the file as it was is set aside
// first, under a name of its own (settings.json.bad, settings.json.bad.2, ...).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/SettingsText.h"

namespace engine {

// What the player should be told about their settings.
enum class SettingsProblem { None, NotRead, NotSaved };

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
    const SettingsEntries& Entries() const { return entries_; }

    // Each change is written to disk before returning; a key takes the type of its last value.
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // $XDG_DATA_HOME/sugarduel, else $HOME/.local/share/sugarduel, else ./sugarduel-data.
    static std::filesystem::path DefaultDirectory();

    // <directory>/settings.json, or empty for a memory-only store.
    const std::filesystem::path& FilePath() const { return file_; }

    // The last problem met, and how many so far (a new one is one more).
    SettingsProblem problem() const { return problem_; }
    std::uint64_t problemCount() const { return problemCount_; }
    // False once the file is not to be written this session (it could not be read, or not set
    // aside before its bad entries would be dropped).
    bool writesFile() const { return writesFile_; }

  private:
    void Put(std::string_view key, SettingsValue value);
    void Load();
    void KeepGoodEntries(const std::string& bytes, SettingsText parsed);
    void Save();
    void Met(SettingsProblem problem);

    std::filesystem::path directory_;
    std::filesystem::path file_;
    SettingsEntries entries_;
    // Set when the last save failed, so the next change is written even if it changes nothing.
    bool unsaved_ = false;
    bool writesFile_ = true;
    SettingsProblem problem_ = SettingsProblem::None;
    std::uint64_t problemCount_ = 0;
};

}  // namespace engine
