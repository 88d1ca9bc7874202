#include "engine/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string OsError(int err) {
    return std::generic_category().message(err);
}

fs::path WithSuffix(const fs::path& file, const char* suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

enum class ReadOutcome { Missing, Read, Failed };

ReadOutcome ReadWholeFile(const fs::path& file, std::string& bytes, int& err) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        // ENOTDIR: some folder on the way is a file, so there is nothing to load; saving will
        // report the problem.
        return err == ENOENT || err == ENOTDIR ? ReadOutcome::Missing : ReadOutcome::Failed;
    }
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            err = errno;
            ::close(fd);
            return ReadOutcome::Failed;
        }
    }
    ::close(fd);
    return ReadOutcome::Read;
}

// Returns 0 or the errno of the failed write.
int WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// Writes a sibling .tmp, syncs it and renames it over the file, so a crash at any point leaves
// either the old file or the new one. Returns an empty string, or what failed and why.
std::string WriteAtomically(const fs::path& folder, const fs::path& file, std::string_view text) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return "cannot create folder " + folder.string() + ": " + ec.message();

    const fs::path tmp = WithSuffix(file, ".tmp");
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return "cannot create " + tmp.string() + ": " + OsError(errno);

    std::string step = "cannot write " + tmp.string();
    int err = WriteAll(fd, text);
    if (err == 0 && ::fsync(fd) != 0) {
        err = errno;
        step = "cannot sync " + tmp.string();
    }
    if (::close(fd) != 0 && err == 0) {
        err = errno;
        step = "cannot close " + tmp.string();
    }
    if (err == 0 && ::rename(tmp.c_str(), file.c_str()) != 0) {
        err = errno;
        step = "cannot replace the file";
    }
    if (err != 0) {
        ::unlink(tmp.c_str());
        return step + ": " + OsError(err);
    }

    // The rename only survives a power cut once the folder's entry reaches the disk too.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return "cannot open folder " + folder.string() + " to sync it: " + OsError(errno);
    err = ::fsync(dirFd) == 0 ? 0 : errno;
    ::close(dirFd);
    if (err != 0)
        return "cannot sync folder " + folder.string() + ": " + OsError(err);
    return {};
}

std::optional<int> AsInt32(const nlohmann::json& value) {
    using Limits = std::numeric_limits<int>;
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(Limits::max()))
            return static_cast<int>(n);
    } else if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n >= Limits::min() && n <= Limits::max())
            return static_cast<int>(n);
    }
    return std::nullopt;
}

// Fills entries from the file's text; returns an empty string, or the fault found.
// One bad entry rejects the whole file: a file we never wrote that way can't be trusted.
template <typename Entries>
std::string ParseEntries(const std::string& bytes, Entries& entries) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::parse_error& e) {
        return std::string("is not valid JSON (") + e.what() + ")";
    }
    if (!doc.is_object()) {
        return std::string("does not hold a JSON object (found ") + doc.type_name() + ")";
    }
    for (const auto& item : doc.items()) {
        const nlohmann::json& value = item.value();
        if (value.is_string()) {
            entries.emplace(item.key(), value.get<std::string>());
        } else if (const std::optional<int> n = AsInt32(value)) {
            entries.emplace(item.key(), *n);
        } else {
            return "has a bad entry \"" + item.key() + "\" (" + value.dump() +
                   " is neither a string nor a 32-bit integer)";
        }
    }
    return {};
}

}  // namespace

SettingsStore::SettingsStore(fs::path directory) : directory_(std::move(directory)) {
    if (directory_.empty())
        return;
    file_ = directory_ / "settings.json";
    Load();
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        if (const auto* text = std::get_if<std::string>(&it->second))
            return *text;
    }
    return std::string(defaultValue);
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        if (const auto* number = std::get_if<int>(&it->second))
            return *number;
    }
    return defaultValue;
}

bool SettingsStore::HasKey(std::string_view key) const {
    return entries_.contains(key);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Put(key, Value(std::in_place_type<std::string>, value));
}

void SettingsStore::SetInt(std::string_view key, int value) {
    Put(key, Value(value));
}

void SettingsStore::DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it == entries_.end() && !unsaved_)
        return;
    if (it != entries_.end())
        entries_.erase(it);
    Save();
}

void SettingsStore::DeleteAll() {
    if (entries_.empty() && !unsaved_)
        return;
    entries_.clear();
    Save();
}

fs::path SettingsStore::DefaultDirectory() {
    // XDG says an empty or relative XDG_DATA_HOME is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "sugarduel";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / "sugarduel";
    }
    return "./sugarduel-data";
}

void SettingsStore::Put(std::string_view key, Value value) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), std::move(value));
    } else if (it->second != value || unsaved_) {
        it->second = std::move(value);
    } else {
        return;
    }
    Save();
}

void SettingsStore::Load() {
    std::string bytes;
    int err = 0;
    std::string fault;
    switch (ReadWholeFile(file_, bytes, err)) {
        case ReadOutcome::Missing:
            return;
        case ReadOutcome::Failed:
            fault = "cannot be read (" + OsError(err) + ")";
            break;
        case ReadOutcome::Read:
            fault = ParseEntries(bytes, entries_);
            break;
    }
    if (fault.empty())
        return;

    entries_.clear();
    const fs::path bad = WithSuffix(file_, ".bad");
    Log::Error("Settings file " + file_.string() + " " + fault + "; starting with empty settings");
    // Keep the broken file for a look later instead of overwriting it on the next save.
    if (::rename(file_.c_str(), bad.c_str()) != 0) {
        Log::Error("Settings file " + file_.string() + " could not be moved to " + bad.string() +
                   ": " + OsError(errno));
    }
}

void SettingsStore::Save() {
    if (file_.empty())
        return;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : entries_) {
        std::visit([&doc, &key](const auto& v) { doc[key] = v; }, value);
    }
    // Text that isn't UTF-8 can't go into JSON as is; it is saved with U+FFFD in its place
    // rather than losing the whole save.
    const std::string text =
        doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::string failure = WriteAtomically(directory_, file_, text);
    unsaved_ = !failure.empty();
    if (unsaved_) {
        Log::Error("Settings file " + file_.string() + " could not be saved (" + failure +
                   "); the change holds for this session only");
    }
}

}  // namespace engine
