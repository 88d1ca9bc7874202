#include "engine/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string OsError(int err) {
    return std::generic_category().message(err);
}

// Appends to the whole name and keeps the extension: settings.json becomes settings.json.tmp, in
// the same folder, as the rename needs.
fs::path WithSuffix(const fs::path& file, const char* suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// The size is tested before each read, so a file of exactly 16 MiB still loads and one byte more
// fails with EFBIG.
constexpr std::size_t kLargestFile = 16 * 1024 * 1024;

// Missing is an ordinary first run, whereas Failed means a file may exist whose content is unknown
// and must not be overwritten.
enum class ReadOutcome { Missing, Read, Failed };

// `why` says what failed.
ReadOutcome ReadWholeFile(const fs::path& file, std::string& bytes, std::string& why) {
    // Without blocking: a FIFO (or a device) at the path would wait for a writer for ever.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        why = OsError(err);
        // ENOTDIR: some folder on the way is a file, so there is nothing to load; saving will
        // report the problem.
        return err == ENOENT || err == ENOTDIR ? ReadOutcome::Missing : ReadOutcome::Failed;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        why = S_ISDIR(status.st_mode) ? OsError(EISDIR) : "it is not a regular file";
        ::close(fd);
        return ReadOutcome::Failed;
    }
    char buffer[8192];
    for (;;) {
        if (bytes.size() > kLargestFile) {
            why = OsError(EFBIG);
            ::close(fd);
            return ReadOutcome::Failed;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            why = OsError(errno);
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
        // A write may take only part of the text: if 4 of 10 bytes went out, the loop goes on with
        // the other 6.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// Writes a sibling temporary file of its own, syncs it and renames it over the file, so a crash
// at any point leaves either the old file or the new one, and two processes saving at once never
// write into each other's copy. Returns an empty string, or what failed and why.
std::string WriteAtomically(const fs::path& folder, const fs::path& file, std::string_view text) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return "cannot create folder " + folder.string() + ": " + ec.message();

    std::string name = WithSuffix(file, ".tmp.XXXXXX").string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return "cannot create " + name + ": " + OsError(errno);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    const fs::path tmp = name;
    // mkstemp makes it private; the settings file is as readable as any other.
    ::fchmod(fd, 0644);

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

constexpr int kMostSetAside = 1000;
constexpr std::size_t kBadEntriesNamed = 20;

// Writes a copy of the bytes under the first free name of <file>.bad, <file>.bad.2, ...; an
// older copy is never overwritten. Returns the copy's path, or empty with the failure.
fs::path SetAside(const fs::path& folder, const fs::path& file, std::string_view bytes,
                  std::string& failure) {
    for (int n = 1; n <= kMostSetAside; ++n) {
        // The names run .bad, .bad.2, .bad.3 and so on up to .bad.1000. The temporary string
        // behind c_str() lives until this declaration is complete.
        const fs::path copy =
            WithSuffix(file, n == 1 ? ".bad" : (".bad." + std::to_string(n)).c_str());
        // O_EXCL makes creation fail with EEXIST when the name is taken, which moves on to the
        // next number; other errors give up at once.
        const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            failure = "cannot create " + copy.string() + ": " + OsError(errno);
            return {};
        }
        int err = WriteAll(fd, bytes);
        if (err == 0 && ::fsync(fd) != 0)
            err = errno;
        if (::close(fd) != 0 && err == 0)
            err = errno;
        if (err == 0) {
            const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dirFd >= 0) {
                err = ::fsync(dirFd) == 0 ? 0 : errno;
                ::close(dirFd);
            }
        }
        // A partial copy is removed, so it neither passes for a full one nor uses up a name.
        if (err != 0) {
            ::unlink(copy.c_str());
            failure = "cannot write " + copy.string() + ": " + OsError(err);
            return {};
        }
        return copy;
    }
    failure = "there are already " + std::to_string(kMostSetAside) + " set-aside copies";
    return {};
}

}  // namespace

SettingsStore::SettingsStore(fs::path directory) : directory_(std::move(directory)) {
    // file_ stays empty here, and that is what Save tests to keep the store in memory.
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
    Put(key, SettingsValue(std::in_place_type<std::string>, value));
}

void SettingsStore::SetInt(std::string_view key, int value) {
    Put(key, SettingsValue(value));
}

void SettingsStore::DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    // A missing key normally needs no write, but after a failed save even this call tries again to
    // bring the file up to date.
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

void SettingsStore::Put(std::string_view key, SettingsValue value) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        // A new key always leads to a save. For an existing one, setting 5 over 5 returns without
        // touching the disk unless the last save failed, while the string "5" over the number 5
        // counts as a change because the types differ.
        entries_.emplace(std::string(key), std::move(value));
    } else if (it->second != value || unsaved_) {
        it->second = std::move(value);
    } else {
        return;
    }
    Save();
}

void SettingsStore::Met(SettingsProblem problem) {
    // Only the latest problem is kept, so the counter is what shows that the same kind has
    // occurred again.
    problem_ = problem;
    ++problemCount_;
}

void SettingsStore::Load() {
    std::string bytes;
    std::string why;
    switch (ReadWholeFile(file_, bytes, why)) {
        case ReadOutcome::Missing:
            return;
        case ReadOutcome::Failed:
            // Not the file's fault: it stays as it is, and nothing overwrites it.
            writesFile_ = false;
            Met(SettingsProblem::NotRead);
            Log::Error("Settings file " + file_.string() + " cannot be read (" + why +
                       "); it is left as it is and this session's settings stay in memory");
            return;
        case ReadOutcome::Read:
            break;
    }
    SettingsText parsed = ReadSettingsText(bytes);
    if (parsed.clean()) {
        entries_ = std::move(parsed.entries);
        return;
    }
    KeepGoodEntries(bytes, std::move(parsed));
}

void SettingsStore::KeepGoodEntries(const std::string& bytes, SettingsText parsed) {
    const std::string name = "Settings file " + file_.string();
    // Limits the log for badly damaged files: with 25 bad entries, 20 are named and one more line
    // reports the remaining 5.
    for (std::size_t i = 0; i < parsed.badEntries.size() && i < kBadEntriesNamed; ++i) {
        const SettingsEntryFault& bad = parsed.badEntries[i];
        Log::Warning(name + ": entry " + QuotedKey(bad.key) + " " + bad.reason + "; set aside");
    }
    if (parsed.badEntries.size() > kBadEntriesNamed) {
        Log::Warning(name + ": " + std::to_string(parsed.badEntries.size() - kBadEntriesNamed) +
                     " more bad entries set aside");
    }
    if (!parsed.fault.empty()) {
        Log::Warning(name + " " + parsed.fault +
                     "; entries before it kept: " + std::to_string(parsed.entries.size()));
    }
    // The good entries are taken over before the copy is attempted, so the session has them even
    // if that fails.
    entries_ = std::move(parsed.entries);

    // The file as it was goes aside before anything replaces it.
    std::string failure;
    const fs::path copy = SetAside(directory_, file_, bytes, failure);
    if (copy.empty()) {
        // Without a copy, a save would destroy the only record of the bad entries, so writing
        // stays off for this store.
        writesFile_ = false;
        Met(SettingsProblem::NotSaved);
        Log::Error(name + " could not be set aside (" + failure +
                   "); it is left as it is and this session's settings stay in memory");
        return;
    }
    Log::Warning(name + " as it was is kept in " + copy.string());
    // Replaces the damaged file straight away with the entries that were kept, rather than waiting
    // for the next change.
    Save();
}

void SettingsStore::Save() {
    if (file_.empty() || !writesFile_)
        return;
    const std::string failure = WriteAtomically(directory_, file_, WriteSettingsText(entries_));
    unsaved_ = !failure.empty();
#ifdef __EMSCRIPTEN__
    // In the browser the folder is a copy of the page's stored files: the page writes it back.
    if (!unsaved_)
        EM_ASM({
            if (Module['settingsSaved'])
                Module['settingsSaved']();
        });
#endif
    if (unsaved_) {
        Met(SettingsProblem::NotSaved);
        Log::Error("Settings file " + file_.string() + " could not be saved (" + failure +
                   "); the change holds for this session only");
    }
}

}  // namespace engine
