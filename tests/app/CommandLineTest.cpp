/*
 * Checks the command-line parser from both sides: which argument lists it accepts and with what
 * values, and which it refuses and with what message. The accepting and refusing tests are tables
 * of argument lists, run through one parsing helper, so a new rule usually needs just a new row. A
 * result carries either a filled command line with an empty error, or no command line and an error
 * text. Accepted rows are compared field by field with a default command line plus the changes the
 * row names. Separate tests cover help, the argc/argv form and the usage text.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using app::CommandLine;
using app::ParseCommandLine;

// Taking a vector lets a test write its arguments as a braced list, which a span parameter would
// not accept directly. The views point at string literals, so the text outlives the vector.
app::ParseResult Parse(const std::vector<std::string_view>& args) {
    return ParseCommandLine(std::span<const std::string_view>(args));
}

// Builds an expected result from a default CommandLine, so a row states just the fields its flags
// change and still checks that the others kept their defaults. The parameter is a plain function
// pointer: a lambda without captures converts to it, one with captures would not compile.
CommandLine With(void (*set)(CommandLine&)) {
    CommandLine expected;
    set(expected);
    return expected;
}

// Compares one field at a time so that a failure names the field, and with EXPECT so that one run
// reports each field that differs. A field added to CommandLine has to be added here too, or the
// table of accepted lines will pass whatever the parser puts in it.
void ExpectSame(const CommandLine& actual, const CommandLine& expected) {
    EXPECT_EQ(actual.headless, expected.headless);
    EXPECT_EQ(actual.scene, expected.scene);
    EXPECT_EQ(actual.seed, expected.seed);
    EXPECT_EQ(actual.dataDir, expected.dataDir);
    EXPECT_EQ(actual.contentDir, expected.contentDir);
    EXPECT_EQ(actual.frames, expected.frames);
    // This is exact equality on a floating-point value, so the parser must round decimal text just
    // as the compiler rounds the literal: "1e-3" has to give the same double as 0.001.
    EXPECT_EQ(actual.quitAfter, expected.quitAfter);
    EXPECT_EQ(actual.autoplay, expected.autoplay);
    EXPECT_EQ(actual.monkey, expected.monkey);
    EXPECT_EQ(actual.matches, expected.matches);
    EXPECT_EQ(actual.jobs, expected.jobs);
    EXPECT_EQ(actual.firstMatch, expected.firstMatch);
    EXPECT_EQ(actual.step, expected.step);
    EXPECT_EQ(actual.channel, expected.channel);
    EXPECT_EQ(actual.rewards, expected.rewards);
    EXPECT_EQ(actual.debugKeys, expected.debugKeys);
    EXPECT_EQ(actual.traceSounds, expected.traceSounds);
    EXPECT_EQ(actual.help, expected.help);
    EXPECT_EQ(actual.bot, expected.bot);
    EXPECT_EQ(actual.difficulty, expected.difficulty);
    EXPECT_EQ(actual.deals, expected.deals);
    EXPECT_EQ(actual.details, expected.details);
}

// One accepted argument list and the complete result it must give, untouched fields included.
struct GoodCase {
    std::vector<std::string_view> args;
    CommandLine expected;
};

TEST(CommandLineTest, GoodCommandLinesYieldTheirValues) {
    // The rows mix the two spellings, "--flag value" and "--flag=value", and sit on the ends of
    // the ranges: seed 0 and 4294967295, frames 1 and 9223372036854775807. The empty list is valid
    // and gives the defaults. Seconds may leave out digits on one side of the point (".5", "3.")
    // or use an exponent, so "2.5E+1" is 25.
    const std::vector<GoodCase> cases{
        {{}, CommandLine{}},
        {{"--headless"}, With([](CommandLine& c) { c.headless = true; })},
        {{"--scene", "Duel"}, With([](CommandLine& c) { c.scene = "Duel"; })},
        {{"--scene=Main Menu"}, With([](CommandLine& c) { c.scene = "Main Menu"; })},
        {{"--seed", "0"}, With([](CommandLine& c) { c.seed = 0u; })},
        {{"--seed=4294967295"}, With([](CommandLine& c) { c.seed = 4294967295u; })},
        {{"--data-dir", "/tmp/save"}, With([](CommandLine& c) { c.dataDir = "/tmp/save"; })},
        {{"--content-dir=content"}, With([](CommandLine& c) { c.contentDir = "content"; })},
        {{"--frames", "1"}, With([](CommandLine& c) { c.frames = 1; })},
        {{"--frames=9223372036854775807"},
         With([](CommandLine& c) { c.frames = 9223372036854775807; })},
        {{"--quit-after", "2.5"}, With([](CommandLine& c) { c.quitAfter = 2.5; })},
        {{"--quit-after=1e-3"}, With([](CommandLine& c) { c.quitAfter = 0.001; })},
        {{"--quit-after", ".5"}, With([](CommandLine& c) { c.quitAfter = 0.5; })},
        {{"--quit-after", "3."}, With([](CommandLine& c) { c.quitAfter = 3.0; })},
        {{"--quit-after", "2.5E+1"}, With([](CommandLine& c) { c.quitAfter = 25.0; })},
        {{"--matches", "20", "--autoplay"}, With([](CommandLine& c) {
             // The player flag comes after --matches here, so the rule that matches need a player
             // can be judged only once the whole list has been read.
             c.matches = 20;
             c.autoplay = true;
         })},
        {{"--monkey", "--matches", "20"}, With([](CommandLine& c) {
             c.matches = 20;
             c.monkey = true;
         })},
        {{"--matches", "9", "--jobs", "15", "--first-match=0", "--step", "0.1", "--autoplay"},
         With([](CommandLine& c) {
             // More jobs than matches (15 for 9) is accepted. A first match of 0 and a step of 0.1
             // are the ends of their ranges.
             c.autoplay = true;
             c.matches = 9;
             c.jobs = 15;
             c.firstMatch = 0;
             c.step = 0.1;
         })},
        {{"--matches=1", "--jobs=1024", "--first-match", "1000000000000000", "--monkey"},
         With([](CommandLine& c) {
             // The last match's number is first + matches - 1, here 1000000000000000 + 1 - 1,
             // which is exactly the limit of 1e15. The same start with two matches ends one past
             // it and is refused in the other table.
             c.monkey = true;
             c.matches = 1;
             c.jobs = 1024;
             c.firstMatch = 1000000000000000;
         })},
        {{"--autoplay", "--matches", "1", "--step", "0.001"}, With([](CommandLine& c) {
             // 0.001 is the smallest step accepted; 0.0009 is among the refused rows.
             c.autoplay = true;
             c.matches = 1;
             c.step = 0.001;
         })},
        {{"--autoplay", "--bot", "expert"}, With([](CommandLine& c) {
             c.autoplay = true;
             c.bot = app::BotKind::Expert;
         })},
        {{"--bot=basic", "--autoplay"}, With([](CommandLine& c) {
             // Here --bot comes before the --autoplay it depends on, which must make no
             // difference.
             c.autoplay = true;
             c.bot = app::BotKind::Basic;
         })},
        {{"--autoplay", "--matches", "3", "--difficulty", "hard", "--deals=varied", "--details"},
         With([](CommandLine& c) {
             c.autoplay = true;
             c.matches = 3;
             c.difficulty = MatchOptions::Difficulty::Hard;
             c.deals = MatchOptions::Deals::Varied;
             c.details = true;
         })},
        {{"--monkey", "--matches", "1", "--difficulty=easy", "--deals", "classic"},
         With([](CommandLine& c) {
             // Difficulty and deals go with --matches whichever player is chosen, so they work
             // with --monkey too, whereas --bot needs --autoplay.
             c.monkey = true;
             c.matches = 1;
             c.difficulty = MatchOptions::Difficulty::Easy;
             c.deals = MatchOptions::Deals::Classic;
         })},
        {{"--debug-keys"}, With([](CommandLine& c) { c.debugKeys = true; })},
        {{"--trace-sounds"}, With([](CommandLine& c) { c.traceSounds = true; })},
        {{"--rewards", "--channel", "oppo"}, With([](CommandLine& c) {
             // --rewards needs a channel, and may be given before it.
             c.rewards = true;
             c.channel = "oppo";
         })},
        // A value may itself contain '=' and start with a single dash.
        {{"--scene", "a=b"}, With([](CommandLine& c) { c.scene = "a=b"; })},
        {{"--scene=-x"}, With([](CommandLine& c) { c.scene = "-x"; })},
        {{"--headless", "--seed", "7", "--frames=3", "--scene", "Duel", "--quit-after", "10"},
         With([](CommandLine& c) {
             c.headless = true;
             c.seed = 7u;
             c.frames = 3;
             c.scene = "Duel";
             c.quitAfter = 10.0;
         })},
    };
    for (const GoodCase& good : cases) {
        // Adds the row's arguments to any failure inside this iteration, since the line number
        // alone would be the same for each row.
        SCOPED_TRACE(::testing::PrintToString(good.args));
        const app::ParseResult result = Parse(good.args);
        // This has to be an ASSERT: the command line is dereferenced below, and an empty optional
        // must not be. A failure here ends the test, so later rows are not run.
        ASSERT_TRUE(result.commandLine.has_value()) << result.error;
        EXPECT_EQ(result.error, "");
        ExpectSame(*result.commandLine, good.expected);
    }
}

// One refused argument list and a piece of text its error must contain.
struct BadCase {
    std::vector<std::string_view> args;
    // Matched as a substring, so a row may pin the flag and the fault, or just the quoted value
    // such as "got '0'", and leave the rest of the wording free.
    std::string_view fragment;
};

TEST(CommandLineTest, BadCommandLinesNameTheFlagAndTheFault) {
    // Several rows sit one step outside a limit: seed 4294967296, frames 9223372036854775808, jobs
    // 1025. After a flag that wants a value, a word starting with two dashes counts as a missing
    // value, while "-5" is taken as the value and then refused by the range. An empty value after
    // "=" is still a value, so "--headless=" is refused. Flags that depend on another are refused
    // even when their own value is good, as with "--jobs 4" alone.
    const std::vector<BadCase> cases{
        {{"--windowed"}, "--windowed: unknown flag"},
        {{"--windowed=1"}, "--windowed: unknown flag"},
        {{"-x"}, "-x: unknown flag"},
        {{"--"}, "--: unknown flag"},
        {{"Duel"}, "unexpected argument 'Duel'"},
        {{"--headless", "extra"}, "unexpected argument 'extra'"},
        {{"--headless=yes"}, "--headless: takes no value, got 'yes'"},
        {{"--headless="}, "--headless: takes no value"},
        {{"--scene"}, "--scene: missing value"},
        {{"--scene", "--headless"}, "--scene: missing value"},
        {{"--scene="}, "--scene: expected a scene name"},
        {{"--scene", ""}, "--scene: expected a scene name"},
        {{"--data-dir="}, "--data-dir: expected a folder"},
        {{"--content-dir", ""}, "--content-dir: expected a folder"},
        {{"--frames", "abc"}, "--frames: expected a whole number of at least 1, got 'abc'"},
        {{"--frames=12x"}, "--frames: expected a whole number of at least 1, got '12x'"},
        {{"--frames", "0"}, "got '0'"},
        {{"--frames", "-5"}, "--frames: expected a whole number of at least 1, got '-5'"},
        {{"--frames", "1.5"}, "got '1.5'"},
        {{"--frames", " 3"}, "got ' 3'"},
        {{"--frames", "9223372036854775808"}, "--frames: expected a whole number"},
        {{"--seed", "4294967296"}, "--seed: expected a whole number from 0 to 4294967295"},
        {{"--seed", "-1"}, "got '-1'"},
        {{"--seed", "+1"}, "got '+1'"},
        {{"--seed="}, "--seed: expected a whole number"},
        {{"--quit-after", "0"}, "--quit-after: expected a finite number of seconds above 0"},
        {{"--quit-after", "-1"}, "got '-1'"},
        {{"--quit-after", "nan"}, "got 'nan'"},
        {{"--quit-after", "inf"}, "got 'inf'"},
        {{"--quit-after", "1e999"}, "got '1e999'"},
        {{"--quit-after", "2s"}, "got '2s'"},
        {{"--quit-after", "+2"}, "got '+2'"},
        {{"--quit-after", " 2"}, "got ' 2'"},
        {{"--quit-after", "."}, "got '.'"},
        {{"--quit-after", "2e"}, "got '2e'"},
        {{"--quit-after", "0x10"}, "got '0x10'"},
        {{"--matches", "0"}, "--matches: expected a whole number of at least 1, got '0'"},
        {{"--matches", "two"}, "got 'two'"},
        {{"--matches", "2", "--jobs", "0"}, "--jobs: expected a whole number from 1 to 1024"},
        {{"--matches", "2", "--jobs", "1025"}, "got '1025'"},
        {{"--matches", "2", "--first-match", "-1"}, "--first-match: expected a whole number"},
        {{"--matches", "2", "--step", "0"}, "--step: expected a number of seconds from 0.001"},
        {{"--matches", "2", "--step", "0.2"}, "got '0.2'"},
        {{"--matches", "2", "--step", "nan"}, "got 'nan'"},
        // Game time would all but stop (1e-300 is 0 as the engine's float): refused.
        {{"--matches", "2", "--autoplay", "--step", "1e-300"},
         "--step: expected a number of seconds from 0.001 to 0.1, got '1e-300'"},
        {{"--matches", "2", "--autoplay", "--step", "0.0009"}, "got '0.0009'"},
        // Nobody to press the title's start.
        {{"--headless", "--matches", "1"},
         "--matches: needs a player; add --autoplay (the bot) or --monkey (the random player)"},
        {{"--matches", "3", "--jobs", "2", "--step", "0.1"}, "--matches: needs a player"},
        {{"--jobs", "4"}, "--jobs: only with --matches"},
        {{"--first-match", "5"}, "--first-match: only with --matches"},
        {{"--step", "0.05"}, "--step: only with --matches"},
        {{"--matches", "2", "--first-match", "1000000000000000", "--autoplay"},
         "--matches: the last match's number would pass 1e15"},
        {{"--seed", "1", "--seed=2"}, "--seed: given more than once"},
        {{"--headless", "--headless"}, "--headless: given more than once"},
        {{"--debug-keys=1"}, "--debug-keys: takes no value"},
        {{"--rewards"}, "--rewards: needs --channel NAME"},
        {{"--bot", "expert"}, "--bot: only with --autoplay"},
        {{"--autoplay", "--bot", "clever"}, "--bot: expected basic or expert, got 'clever'"},
        {{"--autoplay", "--bot="}, "--bot: expected basic or expert"},
        {{"--difficulty", "hard"}, "--difficulty: only with --matches"},
        {{"--autoplay", "--matches", "1", "--difficulty", "Hard"},
         "--difficulty: expected easy, normal or hard, got 'Hard'"},
        {{"--deals", "varied"}, "--deals: only with --matches"},
        {{"--autoplay", "--matches", "1", "--deals", "random"},
         "--deals: expected classic or varied, got 'random'"},
        {{"--details"}, "--details: only with --matches"},
    };
    for (const BadCase& bad : cases) {
        SCOPED_TRACE(::testing::PrintToString(bad.args));
        const app::ParseResult result = Parse(bad.args);
        // EXPECT is enough because nothing is dereferenced afterwards, so one failing row does not
        // hide the others.
        EXPECT_FALSE(result.commandLine.has_value());
        EXPECT_NE(result.error.find(bad.fragment), std::string::npos) << result.error;
    }
}

// Help turns a list that would otherwise be refused into a success: a bad number, an unknown flag,
// a stray word, or help standing where --scene wants its value. Giving both spellings is not a
// duplicate either.
TEST(CommandLineTest, HelpWinsOverEveryOtherArgument) {
    const std::vector<std::vector<std::string_view>> cases{
        {"--help"},
        {"-h"},
        {"--seed", "5", "--help"},
        {"--frames", "abc", "-h"},
        {"--help", "--bogus", "stray"},
        {"--scene", "--help"},
        {"-h", "--help"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const app::ParseResult result = Parse(args);
        ASSERT_TRUE(result.commandLine.has_value()) << result.error;
        EXPECT_TRUE(result.commandLine->help);
        // The fault in the other arguments must leave no message behind, even for "--frames abc
        // -h".
        EXPECT_EQ(result.error, "");
    }
    // When the rest is fine it is kept, so the caller sees everything it was given.
    const app::ParseResult kept = Parse({"--seed", "5", "--help"});
    ASSERT_TRUE(kept.commandLine.has_value());
    EXPECT_EQ(kept.commandLine->seed, 5u);
}

TEST(CommandLineTest, ArgvFormSkipsTheProgramName) {
    // The array has no closing null pointer, so the parser must stop at the count it is given. The
    // count includes the program name: four entries hold three arguments.
    const char* const argv[] = {"sugarduel", "--headless", "--frames", "2"};
    const app::ParseResult result = ParseCommandLine(4, argv);
    ASSERT_TRUE(result.commandLine.has_value()) << result.error;
    EXPECT_TRUE(result.commandLine->headless);
    EXPECT_EQ(result.commandLine->frames, 2);

    // With just the name, the argument list is empty and parses successfully. Were the name not
    // skipped, it would be refused as an unexpected argument.
    const char* const onlyName[] = {"sugarduel"};
    EXPECT_TRUE(ParseCommandLine(1, onlyName).commandLine.has_value());
}

TEST(CommandLineTest, UsageNamesTheProgramAndEveryFlag) {
    const std::string usage = app::Usage("sugarduel");
    EXPECT_NE(usage.find("sugarduel"), std::string::npos);
    // Flags that take a value are searched together with their placeholder, so renaming a
    // placeholder in the usage text fails here as well.
    for (const std::string_view flag :
         {"--headless", "--scene NAME", "--seed N", "--data-dir DIR", "--content-dir DIR",
          "--frames N", "--quit-after S", "--matches N", "--jobs N", "--first-match K", "--step S",
          "--bot NAME", "--difficulty LEVEL", "--deals KIND", "--details", "-h, --help"}) {
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    }
}

}  // namespace
