#pragma once
// The log console: info, warning and error lines, echoed to stderr and kept for tests to read.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class LogConsole {
  public:
    void Write(LogLevel level, std::string_view text);
    const std::vector<LogLine>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }
    // Echo to stderr (on by default); tests may turn it off to keep their output short.
    void SetEcho(bool echo) { echo_ = echo; }

    bool Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }
    std::size_t Count(LogLevel level, std::string_view text) const;
    // Lines of a level whose text contains the fragment.
    std::size_t CountContaining(LogLevel level, std::string_view fragment) const;

  private:
    std::vector<LogLine> lines_;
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
