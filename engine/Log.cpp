/*
 * Sends log lines to one console, which counts them, keeps the latest in a bounded history and
 * echoes them to stderr or, in a browser build, warnings and errors to the browser's console. The
 * functions in Log look up the current console on each call, so a console set by
 * SetCurrentLogConsole takes effect from the very next line.
 */
#include "engine/Log.h"

#include <cstdio>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {
// Built on first use, so a line logged during static initialisation already has a console.
LogConsole& DefaultConsole() {
    static LogConsole console;
    return console;
}
// Not owned: a console installed here must be uninstalled before it is destroyed.
LogConsole* current = nullptr;
}  // namespace

void LogConsole::Write(LogLevel level, std::string_view text) {
    // Counted before the history and echo checks, so Written includes lines that were neither kept
    // nor shown. The level is the index.
    ++written_[static_cast<std::size_t>(level)];
    // A history of 0 keeps nothing, and this test also stops pop_front from running on an empty
    // deque.
    if (history_ > 0) {
        if (lines_.size() >= history_)
            lines_.pop_front();
        lines_.push_back({level, std::string(text)});
    }
    if (!echo_)
        return;
#ifdef __EMSCRIPTEN__
    // The browser's console tells warnings and errors apart by how they are written.
    if (level != LogLevel::Info) {
        // The view need not end in a null character, which %s requires, hence the copy.
        emscripten_log(EM_LOG_CONSOLE | (level == LogLevel::Error ? EM_LOG_ERROR : EM_LOG_WARN),
                       "%s", std::string(text).c_str());
        return;
    }
#endif
    // Lines are part of what the game shows: written exactly as given, whatever the level.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void LogConsole::SetHistory(std::size_t history) {
    history_ = history;
    while (lines_.size() > history_)
        lines_.pop_front();
}

std::size_t LogConsole::Count(LogLevel level, std::string_view text) const {
    std::size_t n = 0;
    for (const auto& line : lines_) {
        if (line.level == level && line.text == text)
            ++n;
    }
    return n;
}

std::size_t LogConsole::CountContaining(LogLevel level, std::string_view fragment) const {
    std::size_t n = 0;
    for (const auto& line : lines_) {
        if (line.level == level && line.text.find(fragment) != std::string::npos)
            ++n;
    }
    return n;
}

LogConsole& CurrentLogConsole() {
    return current ? *current : DefaultConsole();
}
void SetCurrentLogConsole(LogConsole* console) {
    current = console;
}

namespace Log {
void Info(std::string_view text) {
    CurrentLogConsole().Write(LogLevel::Info, text);
}
void Warning(std::string_view text) {
    CurrentLogConsole().Write(LogLevel::Warning, text);
}
void Error(std::string_view text) {
    CurrentLogConsole().Write(LogLevel::Error, text);
}
}  // namespace Log

}  // namespace engine
