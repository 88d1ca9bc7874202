#pragma once
// The log console: info, warning and error lines, echoed to stderr. It keeps the latest lines
// for the console and for tests to read, and how many lines of each level were ever written;
// a run of any length holds no more than the history.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class LogConsole {
  public:
    // Lines kept; a whole match writes a few hundred.
    static constexpr std::size_t kDefaultHistory = 4096;

    explicit LogConsole(std::size_t history = kDefaultHistory) : history_(history) {}

    void Write(LogLevel level, std::string_view text);
    // The latest lines, oldest first.
    const std::deque<LogLine>& Lines() const { return lines_; }
    // Forgets the kept lines; the counts go on.
    void Clear() { lines_.clear(); }
    // Echo to stderr (on by default); tests may turn it off to keep their output short.
    void SetEcho(bool echo) { echo_ = echo; }
    void SetHistory(std::size_t history);
    std::size_t history() const { return history_; }

    // Lines of a level ever written, kept or not.
    std::uint64_t Written(LogLevel level) const {
        return written_[static_cast<std::size_t>(level)];
    }

    // Among the kept lines.
    bool Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }
    std::size_t Count(LogLevel level, std::string_view text) const;
    // Lines of a level whose text contains the fragment.
    std::size_t CountContaining(LogLevel level, std::string_view fragment) const;

  private:
    std::deque<LogLine> lines_;
    std::size_t history_;
    std::array<std::uint64_t, 3> written_{};
    bool echo_ = true;
};

// The console the Log functions write to; the runtime installs its own while it lives.
LogConsole& CurrentLogConsole();
void SetCurrentLogConsole(LogConsole* console);  // nullptr restores the process default

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
}  // namespace Log

}  // namespace engine
