// The log console keeps the latest lines and counts every line by level, so a run of any
// length holds no more than its history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"

namespace {

using engine::LogConsole;
using engine::LogLevel;

// Reduces the history to its texts, oldest first, so a whole history can be compared at once.
std::vector<std::string> Texts(const LogConsole& console) {
    std::vector<std::string> texts;
    for (const auto& line : console.Lines())
        texts.push_back(line.text);
    return texts;
}

// Five lines go into a history of three, so "one" and "two" fall out. The totals still include
// them: "one", "four" and "five" make three Info lines.
TEST(LogConsole, KeepsTheLatestLinesAndCountsAllOfThem) {
    LogConsole console(3);
    console.SetEcho(false);
    console.Write(LogLevel::Info, "one");
    console.Write(LogLevel::Warning, "two");
    console.Write(LogLevel::Error, "three");
    console.Write(LogLevel::Info, "four");
    console.Write(LogLevel::Info, "five");
    EXPECT_EQ(Texts(console), (std::vector<std::string>{"three", "four", "five"}));
    EXPECT_EQ(console.Written(LogLevel::Info), 3u);
    EXPECT_EQ(console.Written(LogLevel::Warning), 1u);
    EXPECT_EQ(console.Written(LogLevel::Error), 1u);
    // Count searches only the lines still held, while Written covers everything ever written.
    EXPECT_EQ(console.Count(LogLevel::Info, "one"), 0u) << "dropped from the history";
    EXPECT_EQ(console.Count(LogLevel::Info, "four"), 1u);

    console.Clear();
    EXPECT_TRUE(console.Lines().empty());
    EXPECT_EQ(console.Written(LogLevel::Info), 3u) << "the counts go on";

    console.Write(LogLevel::Info, "six");
    console.Write(LogLevel::Info, "seven");
    // Shrinking the history takes effect at once, without waiting for another write, and it is the
    // older line that goes.
    console.SetHistory(1);
    EXPECT_EQ(Texts(console), (std::vector<std::string>{"seven"}));
}

// A history of zero is valid: the line is not stored, yet its level is still counted.
TEST(LogConsole, AHistoryOfNoneOnlyCounts) {
    LogConsole console(0);
    console.SetEcho(false);
    console.Write(LogLevel::Error, "lost");
    EXPECT_TRUE(console.Lines().empty());
    EXPECT_EQ(console.Written(LogLevel::Error), 1u);
}

TEST(LogConsole, TheDefaultHistoryHoldsSeveralMatches) {
    LogConsole console;
    console.SetEcho(false);
    // Writing three times the capacity overfills the history well beyond its limit. Numbering
    // starts at 0, so the newest line bears the total minus one.
    for (std::size_t i = 0; i < 3 * LogConsole::kDefaultHistory; ++i)
        console.Write(LogLevel::Info, "line " + std::to_string(i));
    EXPECT_EQ(console.Lines().size(), LogConsole::kDefaultHistory);
    EXPECT_EQ(console.Lines().back().text,
              "line " + std::to_string(3 * LogConsole::kDefaultHistory - 1));
    EXPECT_EQ(console.Written(LogLevel::Info), 3 * LogConsole::kDefaultHistory);
}

}  // namespace
