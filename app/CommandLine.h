#pragma once
// The sugarduel command line: what the player or a script asked for at start-up.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/Rules/MatchOptions.h"

namespace app {

// Who plays the player's side under --autoplay.
enum class BotKind { Basic, Expert };
const char* Name(BotKind bot);

struct CommandLine {
    bool headless = false;
    std::optional<std::string> scene;              // start here instead of the usual first scene
    std::optional<std::uint32_t> seed;             // fixed random seed
    std::optional<std::filesystem::path> dataDir;  // the settings store's folder
    std::optional<std::filesystem::path>
        contentDir;                      // authored data; the built-in folder otherwise
    std::optional<std::int64_t> frames;  // quit after this many frames (>= 1)
    std::optional<double> quitAfter;     // quit after this many seconds of game time
    bool autoplay = false;               // the player bot plays the player's side
    std::optional<BotKind> bot;          // with autoplay: which bot (basic when none)
    bool monkey = false;  // a random player plays, and the match's rules are checked each frame
    std::optional<std::int64_t> matches;  // play this many whole matches (>= 1), then sum up
    // With --matches: worker processes, the number of the first match, the frame step.
    std::optional<int> jobs;
    std::optional<std::int64_t> firstMatch;
    std::optional<double> step;
    // With --matches: every match at this level, and dealt as a match after the first is;
    // the JSON line with the matches' details.
    std::optional<MatchOptions::Difficulty> difficulty;
    std::optional<MatchOptions::Deals> deals;
    bool details = false;
    // The window (ignored with --headless).
    struct WindowSize {
        int width = 1280;
        int height = 720;
        bool operator==(const WindowSize&) const = default;
    };
    std::optional<WindowSize> windowSize;             // --size WxH
    bool fullscreen = false;                          // --fullscreen
    bool overlay = false;                             // --overlay: the frame time on screen
    std::optional<std::filesystem::path> screenshot;  // the last frame as a PNG
    std::optional<std::filesystem::path> frameTimes;  // --frame-times: a line per frame
    std::optional<std::string> channel;  // the host bridge out of test mode, as this channel
    bool rewards = false;                // with channel: the host offers rewarded videos and orders
    bool debugKeys = false;              // the testing keys (K, L, Backspace, Delete) act
    bool traceSounds = false;            // a line on standard output as each sound starts
    bool help = false;
};

// commandLine is set when parsing succeeded; otherwise error names the flag and the fault.
struct ParseResult {
    std::optional<CommandLine> commandLine;
    std::string error;
};

// --help (or -h) anywhere wins: the result is help=true with no error, even when other
// arguments are bad, so the player always gets the usage text.
ParseResult ParseCommandLine(std::span<const std::string_view> args);  // without the program name
ParseResult ParseCommandLine(int argc, const char* const* argv);       // skips argv[0]

// Every flag with a one-line description.
std::string Usage(std::string_view programName);

}  // namespace app
