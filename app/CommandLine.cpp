/*
 * Turns the program's arguments into a CommandLine, or into one error text that names the flag and
 * the fault. One table, kFlags, holds each flag's spelling, value name, help line and the function
 * that checks and stores its value; parsing and the usage text both read it, so a new entry
 * reaches both. ParseAll walks the arguments from left to right, finds each flag's entry, settles
 * where its value comes from and calls its function. Rules between flags wait until that walk is
 * over, so the order of the flags does not matter. ParseCommandLine wraps ParseAll and lets a
 * request for help outrank a fault.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <locale>
#include <sstream>
#include <vector>

namespace app {
namespace {

// The --jobs entry spells this bound out as 1024 in its help line and in its complaint, so the
// three change together.
constexpr int kMostJobs = 1024;
// Highest number a match may have, 1e15. It lies far below the limit of a 64-bit integer (about
// 9.2e18), which leaves room for sums and differences of match numbers.
constexpr std::int64_t kLastMatchNumber = 1'000'000'000'000'000;
// Both step bounds are themselves allowed values, and the --step entry repeats them in its texts.
constexpr double kLongestStep = 0.1;
// Below this a frame is too short to matter and game time all but stops: a tiny step turns to
// 0 as the engine's float, and a match would never end.
constexpr double kShortestStep = 0.001;

// Each apply stores its value and returns the fault, or "" when the value is fine.
using ApplyFlag = std::string (*)(CommandLine&, std::string_view value);

// One row of kFlags. The views point at string literals, which last as long as the program, and
// apply is a plain function pointer, so the lambdas in the table can capture nothing.
struct FlagSpec {
    std::string_view name;       // "--frames"
    std::string_view shortName;  // "-h", or "" when there is none
    // This also steers the parser: with an empty name ParseAll refuses a value, with any other it
    // insists on one.
    std::string_view valueName;  // "N"; "" for a switch that takes no value
    std::string_view description;
    // Gets "" for a switch. The fault it returns leaves out the flag's name, because ParseAll puts
    // that in front.
    ApplyFlag apply;
};

// The quotes keep an empty or blank value visible: for "0" a complaint ends in "at least 1, got
// '0'".
std::string Got(std::string_view expected, std::string_view value) {
    return std::string(expected) + ", got '" + std::string(value) + "'";
}

// Reads a whole number that must fill the entire text. from_chars skips no spaces, takes no plus
// sign, ignores the locale and reports a number too large for Int instead of wrapping, so
// "4294967296" gives nothing as a 32-bit seed. A minus sign counts only for signed types, so "-1"
// is no seed either.
template <typename Int>
std::optional<Int> ParseWhole(std::string_view text) {
    Int value{};
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // An empty text sets error; "12x" converts but stops at the x, before end, and is refused by
    // the second test.
    if (error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

// Plain decimal notation only ("-1.5", ".25", "2e-3"); std::from_chars on a double is missing
// from the phone's and the browser's standard library, so the form is checked here and the
// classic locale converts it whatever the process's locale says.
bool IsDecimalNumber(std::string_view text) {
    std::size_t at = 0;
    // Moves at past a run of digits and returns the run's length, 0 when there is none.
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            ++at;
        }
        return at - from;
    };
    if (at < text.size() && text[at] == '-') {
        ++at;
    }
    // Digits on both sides of the point count together: ".25" has 0 + 2 and "5." has 1 + 0, which
    // both pass, while "-" and "." have none and fail.
    std::size_t mantissa = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += digits();
    }
    if (mantissa == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
            ++at;
        }
        // An exponent mark needs digits of its own, so "2e-3" passes but "2e" and "2e-" do not.
        if (digits() == 0) {
            return false;
        }
    }
    // Whatever is left over spoils the number: "1.5s" stops at the s, and "0x10" stops at the x
    // after one digit.
    return at == text.size();
}

// Checks the form first, then converts, so words such as "inf" and "nan" never reach the stream.
std::optional<double> ParseReal(std::string_view text) {
    if (!IsDecimalNumber(text)) {
        return std::nullopt;
    }
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double value{};
    in >> value;
    // A well-formed number can still be too large for a double: "1e999" passes the form check and
    // fails here.
    if (in.fail() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Shared by the folder flags. Only an empty path is refused; whether the folder exists is not
// looked at here.
std::string ApplyPath(std::optional<std::filesystem::path>& target, std::string_view value) {
    if (value.empty()) {
        return "expected a folder, got an empty path";
    }
    target = std::filesystem::path(value);
    return {};
}

// Usage lists the flags in this order. ParseAll sizes its record of seen flags by this table and
// indexes it by position, so entries can be added or moved without touching the parser.
constexpr std::array kFlags{
    FlagSpec{"--headless", "", "", "run without a window (for scripted runs and tests)",
             [](CommandLine& cl, std::string_view) {
                 cl.headless = true;
                 return std::string();
             }},
    FlagSpec{"--scene", "", "NAME",
             "load scene NAME first instead of the usual one (every start still passes through "
             "the start-up notice)",
             [](CommandLine& cl, std::string_view value) {
                 if (value.empty()) {
                     return std::string("expected a scene name, got an empty one");
                 }
                 cl.scene = std::string(value);
                 return std::string();
             }},
    FlagSpec{"--seed", "", "N", "seed the random numbers with N (0 to 4294967295)",
             [](CommandLine& cl, std::string_view value) {
                 // The test below asks whether a number was read, not whether it is nonzero, so
                 // seed 0 is accepted. A failed read leaves the field empty, but ParseAll then
                 // drops the whole CommandLine.
                 cl.seed = ParseWhole<std::uint32_t>(value);
                 return cl.seed ? std::string()
                                : Got("expected a whole number from 0 to 4294967295", value);
             }},
    FlagSpec{"--data-dir", "", "DIR", "keep the settings store in DIR",
             [](CommandLine& cl, std::string_view value) { return ApplyPath(cl.dataDir, value); }},
    FlagSpec{
        "--content-dir", "", "DIR", "read authored data from DIR instead of the built-in folder",
        [](CommandLine& cl, std::string_view value) { return ApplyPath(cl.contentDir, value); }},
    FlagSpec{"--frames", "", "N", "quit after N frames (N >= 1)",
             [](CommandLine& cl, std::string_view value) {
                 const auto frames = ParseWhole<std::int64_t>(value);
                 if (!frames || *frames < 1) {
                     return Got("expected a whole number of at least 1", value);
                 }
                 cl.frames = frames;
                 return std::string();
             }},
    FlagSpec{"--quit-after", "", "S", "quit after S seconds of game time (S > 0)",
             [](CommandLine& cl, std::string_view value) {
                 const auto seconds = ParseReal(value);
                 // The form check lets "-1" and "0" through as numbers, so the range is tested
                 // here.
                 if (!seconds || *seconds <= 0.0) {
                     return Got("expected a finite number of seconds above 0", value);
                 }
                 cl.quitAfter = seconds;
                 return std::string();
             }},
    FlagSpec{"--autoplay", "", "", "a built-in bot plays the player's side through the pointer",
             [](CommandLine& cl, std::string_view) {
                 cl.autoplay = true;
                 return std::string();
             }},
    FlagSpec{"--bot", "", "NAME",
             "with --autoplay: the bot, basic (the default) or expert (it weighs each candy's "
             "odds and its items from what it can know, as the hard opponent does)",
             [](CommandLine& cl, std::string_view value) {
                 // The accepted words are whatever Name returns. A new BotKind needs a place in
                 // this list and a word in Name, or it cannot be chosen.
                 for (const BotKind bot : {BotKind::Basic, BotKind::Expert}) {
                     if (value == Name(bot)) {
                         cl.bot = bot;
                         return std::string();
                     }
                 }
                 return Got("expected basic or expert", value);
             }},
    FlagSpec{"--monkey", "", "",
             "a random player presses anywhere, the whole game long, and every frame is checked "
             "against the match's rules (exit 5 and a report when one breaks)",
             [](CommandLine& cl, std::string_view) {
                 cl.monkey = true;
                 return std::string();
             }},
    FlagSpec{
        "--channel", "", "NAME",
        "run the host bridge out of test mode as publishing channel NAME (oppo, vivo, hw, ...)",
        [](CommandLine& cl, std::string_view value) {
            if (value.empty()) {
                return std::string("expected a channel name, got an empty one");
            }
            cl.channel = std::string(value);
            return std::string();
        }},
    FlagSpec{"--rewards", "", "",
             "with --channel: the host offers rewarded videos and orders, so the reward prompt "
             "and the title's reward and order controls show",
             [](CommandLine& cl, std::string_view) {
                 cl.rewards = true;
                 return std::string();
             }},
    FlagSpec{"--debug-keys", "", "",
             "let the testing keys act: K and L take a health point from the opponent or the "
             "player, Backspace restarts the scene, Delete erases the stored settings",
             [](CommandLine& cl, std::string_view) {
                 cl.debugKeys = true;
                 return std::string();
             }},
    FlagSpec{"--trace-sounds", "", "",
             "print a line (\"sound <name> <game seconds>\") as each sound starts, for scripts "
             "that record the game's audio",
             [](CommandLine& cl, std::string_view) {
                 cl.traceSounds = true;
                 return std::string();
             }},
    FlagSpec{"--size", "", "WxH", "open the window W by H pixels (default 1280x720)",
             [](CommandLine& cl, std::string_view value) {
                 // Splits at the first x. Without one, substr(0, npos) is the whole text and
                 // height stays empty, so "1280" is refused; in "1280x720x2" the height text is
                 // "720x2", which is no whole number.
                 const std::size_t x = value.find('x');
                 const auto width = ParseWhole<int>(value.substr(0, x));
                 const auto height =
                     x == value.npos ? std::nullopt : ParseWhole<int>(value.substr(x + 1));
                 // Takes the optional itself, so a half that is missing, malformed or out of range
                 // ends in the same complaint, and both values can be dereferenced afterwards.
                 const auto fits = [](std::optional<int> n) {
                     return n && *n >= 64 && *n <= 16384;
                 };
                 if (!fits(width) || !fits(height)) {
                     return Got("expected WIDTHxHEIGHT, each from 64 to 16384", value);
                 }
                 cl.windowSize = CommandLine::WindowSize{*width, *height};
                 return std::string();
             }},
    FlagSpec{"--fullscreen", "", "", "open the window full screen (F11 toggles it)",
             [](CommandLine& cl, std::string_view) {
                 cl.fullscreen = true;
                 return std::string();
             }},
    FlagSpec{"--overlay", "", "",
             "show the frame times of the last seconds over the game (mean, p95, max), and sum "
             "them up at the end",
             [](CommandLine& cl, std::string_view) {
                 cl.overlay = true;
                 return std::string();
             }},
    FlagSpec{"--frame-times", "", "FILE",
             "write one line per window frame to FILE: its number, its start (s), its step, "
             "draw, present and whole time and the processor time of all threads (ms)",
             [](CommandLine& cl, std::string_view value) {
                 if (value.empty()) {
                     return std::string("expected a file name, got an empty one");
                 }
                 cl.frameTimes = std::filesystem::path(value);
                 return std::string();
             }},
    FlagSpec{"--screenshot", "", "FILE", "when the game ends, write its last frame to FILE (PNG)",
             [](CommandLine& cl, std::string_view value) {
                 if (value.empty()) {
                     return std::string("expected a file name, got an empty one");
                 }
                 cl.screenshot = std::filesystem::path(value);
                 return std::string();
             }},
    FlagSpec{"--matches", "", "N",
             "play N whole matches as fast as possible, then print a JSON summary (N >= 1)",
             [](CommandLine& cl, std::string_view value) {
                 const auto matches = ParseWhole<std::int64_t>(value);
                 if (!matches || *matches < 1) {
                     return Got("expected a whole number of at least 1", value);
                 }
                 cl.matches = matches;
                 return std::string();
             }},
    FlagSpec{"--jobs", "", "N",
             "with --matches: play them in N worker processes at once (1 to 1024; default 1)",
             [](CommandLine& cl, std::string_view value) {
                 // Read as a signed int, so "-5" converts and is refused by the range test.
                 const auto jobs = ParseWhole<int>(value);
                 if (!jobs || *jobs < 1 || *jobs > kMostJobs) {
                     return Got("expected a whole number from 1 to 1024", value);
                 }
                 cl.jobs = jobs;
                 return std::string();
             }},
    FlagSpec{"--first-match", "", "K",
             "with --matches: number the matches from K (default 1); match K's seed comes from "
             "--seed and K, so runs split by K add up to one run",
             [](CommandLine& cl, std::string_view value) {
                 const auto first = ParseWhole<std::int64_t>(value);
                 // Match 0 is allowed although counting starts at 1 by default. The upper bound
                 // here covers the first number only; ParseAll checks the last one once --matches
                 // is known too.
                 if (!first || *first < 0 || *first > kLastMatchNumber) {
                     return Got("expected a whole number from 0 to 1e15", value);
                 }
                 cl.firstMatch = first;
                 return std::string();
             }},
    FlagSpec{"--step", "", "S",
             "with --matches: a frame step of S seconds (0.001 to 0.1; default 1/60); "
             "physics keeps its 0.02 s step",
             [](CommandLine& cl, std::string_view value) {
                 const auto step = ParseReal(value);
                 if (!step || *step < kShortestStep || *step > kLongestStep) {
                     return Got("expected a number of seconds from 0.001 to 0.1", value);
                 }
                 cl.step = step;
                 return std::string();
             }},
    FlagSpec{"--difficulty", "", "LEVEL",
             "with --matches: every match against the opponent of LEVEL, easy, normal or hard "
             "(default: the stored setting)",
             [](CommandLine& cl, std::string_view value) {
                 cl.difficulty = MatchOptions::ParseDifficulty(value);
                 return cl.difficulty ? std::string() : Got("expected easy, normal or hard", value);
             }},
    FlagSpec{"--deals", "", "KIND",
             "with --matches: every match dealt as a match after the first is, classic (the "
             "authored rounds) or varied (drawn anew each match); without it the stored "
             "settings decide, and a fresh folder's matches are first matches, dealt classic",
             [](CommandLine& cl, std::string_view value) {
                 cl.deals = MatchOptions::ParseDeals(value);
                 return cl.deals ? std::string() : Got("expected classic or varied", value);
             }},
    FlagSpec{"--details", "", "",
             "with --matches: the JSON summary also tells how the matches ended, how long they "
             "were, and which items each side used with what result",
             [](CommandLine& cl, std::string_view) {
                 cl.details = true;
                 return std::string();
             }},
    FlagSpec{"--help", "-h", "", "show this text and quit; wins over every other argument",
             [](CommandLine& cl, std::string_view) {
                 cl.help = true;
                 return std::string();
             }},
};

// Matches the whole argument, so "--help=yes" is no request for help and gets the complaint that
// the flag takes no value.
bool IsHelp(std::string_view arg) {
    return arg == "--help" || arg == "-h";
}

// Names must match in full; there are no abbreviations. The test for an empty short name keeps an
// empty argument from matching the flags that have none. The result points into kFlags, or is null
// for an unknown name, and ParseAll derives the flag's position from it.
const FlagSpec* FindFlag(std::string_view name) {
    const auto found = std::find_if(kFlags.begin(), kFlags.end(), [&](const FlagSpec& flag) {
        return flag.name == name || (!flag.shortName.empty() && flag.shortName == name);
    });
    return found == kFlags.end() ? nullptr : &*found;
}

// A following argument that looks like a flag is never taken as a value, so "--scene --headless"
// reports the missing name instead of starting in a scene called "--headless". Single-dash
// arguments such as "-5" still count as values, so a negative number gets a proper complaint.
bool LooksLikeFlag(std::string_view arg) {
    // The lookup is there for short forms such as "-h", which do not begin with two dashes.
    return arg.starts_with("--") || FindFlag(arg) != nullptr;
}

// An empty commandLine is what marks a failure, so callers test that and read error only then.
ParseResult Fail(std::string error) {
    return ParseResult{std::nullopt, std::move(error)};
}

// Stops at the first fault and returns it alone; what was stored up to then is dropped with the
// local CommandLine.
ParseResult ParseAll(std::span<const std::string_view> args) {
    CommandLine commandLine;
    std::array<bool, kFlags.size()> seen{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A separate value is consumed together with its flag below, so an argument without a dash
        // here belongs to no flag. An empty argument ends here as well.
        if (!arg.starts_with("-")) {
            return Fail("unexpected argument '" + std::string(arg) + "'");
        }
        std::string_view name = arg;
        std::optional<std::string_view> value;
        // Only the first '=' splits, so "--scene=a=b" has the value "a=b". "--scene=" has a value
        // that is present but empty, which the flag's own function judges, and a value given this
        // way may begin with dashes. "-h=1" is not split and counts as unknown.
        if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        const FlagSpec* const flag = FindFlag(name);
        if (flag == nullptr) {
            return Fail(std::string(name) + ": unknown flag");
        }
        // Taken from the table, not from the argument, so a fault about "-h" speaks of "--help".
        const std::string flagName(flag->name);
        // The pointer's distance from the start of kFlags is the flag's position, so both
        // spellings of a flag share one entry.
        bool& flagSeen = seen[static_cast<std::size_t>(flag - kFlags.data())];
        if (flagSeen) {
            return Fail(flagName + ": given more than once");
        }
        flagSeen = true;
        if (flag->valueName.empty()) {
            if (value) {
                return Fail(flagName + ": takes no value, got '" + std::string(*value) + "'");
            }
        } else if (!value) {
            if (i + 1 == args.size() || LooksLikeFlag(args[i + 1])) {
                return Fail(flagName + ": missing value " + std::string(flag->valueName));
            }
            // Advancing i here keeps the loop from reading the value as an argument of its own.
            value = args[++i];
        }
        if (std::string fault = flag->apply(commandLine, value.value_or("")); !fault.empty()) {
            return Fail(flagName + ": " + fault);
        }
    }
    // The bot field is optional so that this can tell "--bot basic" from no --bot at all; the
    // default is left to whoever reads the field.
    if (commandLine.bot && !commandLine.autoplay) {
        return Fail("--bot: only with --autoplay");
    }
    if (commandLine.autoplay && commandLine.monkey) {
        return Fail("--monkey: cannot play beside --autoplay; choose one player");
    }
    // These fields, too, are empty or false unless their flag was given, so a flag that would have
    // no effect is reported instead of ignored.
    if (!commandLine.matches) {
        if (commandLine.jobs)
            return Fail("--jobs: only with --matches");
        if (commandLine.firstMatch)
            return Fail("--first-match: only with --matches");
        if (commandLine.step)
            return Fail("--step: only with --matches");
        if (commandLine.difficulty)
            return Fail("--difficulty: only with --matches");
        if (commandLine.deals)
            return Fail("--deals: only with --matches");
        if (commandLine.details)
            return Fail("--details: only with --matches");
    } else if (*commandLine.matches - 1 > kLastMatchNumber - commandLine.firstMatch.value_or(1)) {
        // The last number is first + matches - 1. The condition compares matches - 1 with the room
        // left above the first number, because the plain sum could overflow for a huge N. With K =
        // 1 up to 1e15 matches fit; with K = 1e15 the room is 0 and just one fits.
        return Fail("--matches: the last match's number would pass 1e15");
    } else if (!commandLine.autoplay && !commandLine.monkey) {
        // Nobody would press the title's start: every match would wait out its time limit.
        return Fail(
            "--matches: needs a player; add --autoplay (the bot) or --monkey (the random "
            "player)");
    }
    // Rewards are the host's to offer, and only a channel run has a host to ask.
    if (commandLine.rewards && !commandLine.channel)
        return Fail("--rewards: needs --channel NAME");
    return ParseResult{commandLine, {}};
}

}  // namespace

// Used for reading as well as for printing: the --bot entry compares its value with these words.
const char* Name(BotKind bot) {
    return bot == BotKind::Expert ? "expert" : "basic";
}

// When parsing succeeds with --help among the arguments, the other fields keep what was asked for,
// so callers have to look at help before acting on the rest.
ParseResult ParseCommandLine(std::span<const std::string_view> args) {
    ParseResult result = ParseAll(args);
    // Looks through the raw arguments, since ParseAll may have stopped before it reached the help
    // flag: "--frames 0 --help" fails at --frames and still gives help. "--help" given twice ends
    // here too.
    if (!result.commandLine && std::any_of(args.begin(), args.end(), IsHelp)) {
        // A fresh CommandLine, so nothing from the failed parse comes along with help.
        CommandLine helpOnly;
        helpOnly.help = true;
        return ParseResult{helpOnly, {}};
    }
    return result;
}

// The views point into argv, which has to stay valid during the call; the result copies the texts
// it keeps. A null argv counts as no arguments.
ParseResult ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    for (int i = 1; i < argc && argv != nullptr; ++i) {
        // A view cannot be built from a null pointer, so a null entry becomes an empty argument
        // and gets the usual complaints.
        args.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
    return ParseCommandLine(std::span<const std::string_view>(args));
}

// Goes over the table twice, first for the widest label and then to write the lines, so the
// descriptions line up whatever flags there are.
std::string Usage(std::string_view programName) {
    const auto label = [](const FlagSpec& flag) {
        std::string text;
        if (!flag.shortName.empty()) {
            text += std::string(flag.shortName) + ", ";
        }
        text += flag.name;
        if (!flag.valueName.empty()) {
            text += " " + std::string(flag.valueName);
        }
        return text;
    };
    std::size_t width = 0;
    for (const FlagSpec& flag : kFlags) {
        width = std::max(width, label(flag).size());
    }
    std::string usage = "Usage: " + std::string(programName) + " [options]\n\nOptions:\n";
    for (const FlagSpec& flag : kFlags) {
        const std::string text = label(flag);
        // width is the largest label size, so the subtraction cannot go below zero. The widest
        // labels, such as "--difficulty LEVEL", have 18 characters; "--headless" has 10 and gets
        // 18 - 10 + 2 = 10 spaces.
        usage += "  " + text + std::string(width - text.size() + 2, ' ') +
                 std::string(flag.description) + "\n";
    }
    usage += "\nValues go after the flag or after '=': --frames 60 or --frames=60.\n";
    return usage;
}

}  // namespace app
