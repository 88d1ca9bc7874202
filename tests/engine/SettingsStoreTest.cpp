/*
 * Runs engine::SettingsStore against real files in a temporary folder: values go in through one
 * store and are read back through a fresh one, or by parsing the JSON on disk, while a captured
 * log console shows what was reported. The fixture names the data folder but does not create it,
 * so a test that needs something in place before the store loads makes the folder itself.
 * Table-driven tests share one fixture across their cases, so each case first clears what the last
 * one left. Two tests fork, and their children can report only through an exit status, because a
 * gtest failure recorded in a child never reaches the parent process.
 */
#include "engine/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SettingsStore;

// Missing files and folders read as markers, so a test can tell they are still what they were.
std::string ReadBytes(const fs::path& file) {
    // Checked before opening, because a failed open would read as an empty string and look the
    // same as an empty file.
    if (!fs::exists(file))
        return "<missing>";
    if (fs::is_directory(file))
        return "<folder>";
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed when this statement ends. A store
    // opened on the next line sees all the bytes. Existing content is truncated.
    std::ofstream(file, std::ios::binary) << bytes;
}

// Each test gets its own data folder and log console.
class SettingsStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        console_.SetEcho(false);
        // Installed before any store exists, so that messages logged while a store loads are
        // captured too. The pointer refers to a member of this fixture, which is why TearDown has
        // to clear it.
        engine::SetCurrentLogConsole(&console_);
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        // The random number keeps repeated or parallel runs of the same test apart; the test name
        // makes a folder that was left behind easy to trace.
        root_ = fs::temp_directory_path() /
                ("sugarduel-settings-" + std::to_string(std::random_device{}()) + "-" + name);
        fs::create_directories(root_);
        // Only the path is set here. EveryChangeIsWrittenWhole depends on the folder not existing
        // until the first write.
        dir_ = root_ / "data";
    }
    void TearDown() override {
        engine::SetCurrentLogConsole(nullptr);
        // With an error_code, a failed removal does not throw out of TearDown and turn a cleanup
        // problem into a test failure.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    fs::path File() const { return dir_ / "settings.json"; }
    std::size_t Errors(std::string_view fragment) const {
        return console_.CountContaining(LogLevel::Error, fragment);
    }
    std::size_t AnyErrors() const { return Errors(""); }
    // Temporary copies a save left behind next to the file.
    std::size_t Leftovers() const {
        std::size_t found = 0;
        std::error_code ec;
        // If dir_ does not exist, the error goes into ec and the iterator equals the end, so the
        // count is 0. The match is by prefix: a bare "settings.json.tmp" counts as well as any
        // name with a suffix, while the ".bad" copies do not.
        for (const auto& entry : fs::directory_iterator(dir_, ec)) {
            if (entry.path().filename().string().starts_with("settings.json.tmp"))
                ++found;
        }
        return found;
    }

    engine::LogConsole console_;
    fs::path root_;
    fs::path dir_;
};

TEST_F(SettingsStoreTest, ValuesSurviveReload) {
    {
        SettingsStore store(dir_);
        EXPECT_EQ(store.FilePath(), File());
        store.SetString("name", "Ada");
        store.SetInt("volume", 7);
        store.SetString("名字", "糖果对决");
        store.SetInt("音量", -3);
    }
    // The first store is already gone, so these values can only have come from the file. The
    // non-ASCII keys and strings check that UTF-8 survives the round trip, in keys as well as in
    // values.
    const SettingsStore reloaded(dir_);
    EXPECT_EQ(reloaded.GetString("name"), "Ada");
    EXPECT_EQ(reloaded.GetInt("volume"), 7);
    EXPECT_EQ(reloaded.GetString("名字"), "糖果对决");
    EXPECT_EQ(reloaded.GetInt("音量"), -3);
    EXPECT_EQ(AnyErrors(), 0u);
}

TEST_F(SettingsStoreTest, TypesAndDefaults) {
    struct Case {
        const char* name;
        std::function<void(SettingsStore&)> apply;  // acts on key "k"
        // An empty optional means the getter of that type must fall back to its default. When both
        // are empty, the key must not exist at all.
        std::optional<std::string> wantString;
        std::optional<int> wantInt;
    };
    // Being constexpr lets the lambdas in the table use these values without a capture.
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    const Case cases[] = {
        {"missing", [](SettingsStore&) {}, std::nullopt, std::nullopt},
        {"string", [](SettingsStore& s) { s.SetString("k", "hi"); }, "hi", std::nullopt},
        {"empty string is not missing", [](SettingsStore& s) { s.SetString("k", ""); }, "",
         std::nullopt},
        {"digits stay a string", [](SettingsStore& s) { s.SetString("k", "42"); }, "42",
         std::nullopt},
        {"int", [](SettingsStore& s) { s.SetInt("k", 5); }, std::nullopt, 5},
        {"int min", [](SettingsStore& s) { s.SetInt("k", kMin); }, std::nullopt, kMin},
        {"int max", [](SettingsStore& s) { s.SetInt("k", kMax); }, std::nullopt, kMax},
        {"string replaced by int",
         [](SettingsStore& s) {
             s.SetString("k", "hi");
             s.SetInt("k", 9);
         },
         std::nullopt, 9},
        {"int replaced by string",
         [](SettingsStore& s) {
             s.SetInt("k", 9);
             s.SetString("k", "hi");
         },
         "hi", std::nullopt},
        {"deleted",
         [](SettingsStore& s) {
             s.SetInt("k", 9);
             s.DeleteKey("k");
         },
         std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run twice for each case, on the store that made the change and on one loaded from disk,
        // so a type lost in saving shows up as a difference. For the "int" case, HasKey is true,
        // GetInt gives 5 and GetString gives "<default>".
        const auto check = [&c](const SettingsStore& store) {
            EXPECT_EQ(store.HasKey("k"), c.wantString || c.wantInt);
            // No case stores "<default>" or -77, so a fallback cannot be mistaken for a stored
            // value. The calls without a default, further down, could not tell a stored empty
            // string from a missing key.
            EXPECT_EQ(store.GetString("k", "<default>"), c.wantString.value_or("<default>"));
            EXPECT_EQ(store.GetInt("k", -77), c.wantInt.value_or(-77));
            EXPECT_EQ(store.GetString("k"), c.wantString.value_or(""));
            EXPECT_EQ(store.GetInt("k"), c.wantInt.value_or(0));
        };
        // Each case starts without a file, so a "k" saved by the case before cannot leak in.
        fs::remove_all(dir_);
        {
            SettingsStore store(dir_);
            c.apply(store);
            check(store);
        }
        check(SettingsStore(dir_));
    }
    EXPECT_EQ(AnyErrors(), 0u);
}

TEST_F(SettingsStoreTest, DeletesPersist) {
    {
        SettingsStore store(dir_);
        store.SetInt("a", 1);
        store.SetString("b", "two");
        store.SetInt("c", 3);
        store.DeleteKey("b");
        // Deleting a key that was never set must be harmless: the final check expects no error
        // lines.
        store.DeleteKey("never set");
    }
    {
        SettingsStore store(dir_);
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetInt("c"), 3);
        store.DeleteAll();
    }
    const SettingsStore store(dir_);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
    // DeleteAll leaves a file holding an empty object; it does not remove the file.
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(File())), nlohmann::json::object());
    EXPECT_EQ(AnyErrors(), 0u);
}

// The file on disk must match memory after every single change, with no temp file left over.
TEST_F(SettingsStoreTest, EveryChangeIsWrittenWhole) {
    SettingsStore store(dir_);
    EXPECT_FALSE(fs::exists(dir_)) << "the folder is made on the first write, not on load";
    // The same store stays open through the whole test, so each call proves that the change was
    // written by the setter itself and not later by a destructor.
    const auto expectOnDisk = [&](const nlohmann::json& want) {
        EXPECT_EQ(Leftovers(), 0u);
        // Parsing without exceptions turns a half-written file into a discarded value, which fails
        // the comparison below instead of throwing out of the test.
        const nlohmann::json onDisk = nlohmann::json::parse(ReadBytes(File()), nullptr, false);
        EXPECT_EQ(onDisk, want);
    };
    store.SetInt("volume", 4);
    expectOnDisk({{"volume", 4}});
    store.SetString("名字", "小明");
    expectOnDisk({{"volume", 4}, {"名字", "小明"}});
    store.SetString("volume", "loud");
    expectOnDisk({{"volume", "loud"}, {"名字", "小明"}});
    store.DeleteKey("名字");
    expectOnDisk({{"volume", "loud"}});
    store.DeleteAll();
    expectOnDisk(nlohmann::json::object());
    EXPECT_EQ(AnyErrors(), 0u);
}

// A bad file keeps its good entries; each bad entry is named by key (never dumped); the file as
// it was goes to a set-aside copy of its own, next to any older one, before it is replaced.
TEST_F(SettingsStoreTest, BadEntriesAreSetAsideAndGoodOnesKept) {
    // Well-formed JSON, 200,000 arrays deep. Code that handles it with one call per level could
    // run out of stack, and a message that quoted it would be 400,000 characters long.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    struct Case {
        const char* name;
        std::string bytes;
        // Serves twice: as what the store must return after loading and as the exact content the
        // rewritten file must have.
        nlohmann::json kept;
        std::vector<std::string> named;  // in warning lines, besides the file's path
    };
    // The truncated text is 17 bytes long, so the error is expected at byte 18, one past the end,
    // and the complete "volume" entry before it is still kept. The two "score" numbers lie just
    // outside a 32-bit int: 2147483647 + 1 and -2147483648 - 1.
    const Case cases[] = {
        {"garbage", "\x01\xfe not json {", nlohmann::json::object(), {"not valid JSON"}},
        {"empty file", "", nlohmann::json::object(), {"not valid JSON"}},
        {"truncated", R"({"volume": 4, "na)", {{"volume", 4}}, {"at byte 18"}},
        {"array", R"([{"volume": 4}])", nlohmann::json::object(), {"JSON object"}},
        {"a bare string", R"("volume")", nlohmann::json::object(), {"JSON object"}},
        {"nested object entry",
         R"({"volume": 4, "window": {"w": 800}})",
         {{"volume", 4}},
         {"\"window\" is an object"}},
        {"fractional entry", R"({"volume": 4, "scale": 1.5})", {{"volume", 4}}, {"\"scale\""}},
        {"entry past 32 bits",
         R"({"volume": 4, "score": 2147483648})",
         {{"volume", 4}},
         {"\"score\""}},
        {"entry below 32 bits",
         R"({"volume": 4, "score": -2147483649})",
         {{"volume", 4}},
         {"\"score\""}},
        {"one bad entry among order records",
         R"({"lang":"en","budan7":1,"x":1.5})",
         {{"lang", "en"}, {"budan7", 1}},
         {"\"x\""}},
        {"bad entries first",
         R"({"on":true,"none":null,"lang":"en","budan7":1})",
         {{"lang", "en"}, {"budan7", 1}},
         {"\"on\" is true or false", "\"none\" is null"}},
        {"a number out of range",
         R"({"lang":"en","volume":1e999})",
         {{"lang", "en"}},
         {"\"volume\" cannot be read", "byte"}},
        {"nested 200,000 levels",
         R"({"lang":"en","deep":)" + deep + "}",
         {{"lang", "en"}},
         {"\"deep\" is an array"}},
    };
    // This name is filled with an older copy before each load, so the store has to move on to
    // ".bad.2". The += works on a temporary path and leaves File() as it was.
    const fs::path older = fs::path(File()) += ".bad";
    const fs::path copy = fs::path(File()) += ".bad.2";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console_.Clear();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteBytes(older, "an older bad file");
        WriteBytes(File(), c.bytes);

        SettingsStore store(dir_);
        for (const auto& [key, value] : c.kept.items()) {
            if (value.is_string()) {
                EXPECT_EQ(store.GetString(key), value.get<std::string>()) << key;
            } else {
                EXPECT_EQ(store.GetInt(key), value.get<int>()) << key;
            }
        }
        // HasKey covers both types, so a rejected entry may not survive even in a converted form,
        // such as 1.5 cut down to 1.
        EXPECT_FALSE(store.HasKey("scale") || store.HasKey("x") || store.HasKey("deep"));
        for (const std::string& fragment : c.named)
            EXPECT_EQ(console_.CountContaining(LogLevel::Warning, fragment), 1u) << fragment;
        EXPECT_GE(console_.CountContaining(LogLevel::Warning, File().string()), 1u);
        EXPECT_EQ(AnyErrors(), 0u);
        for (const auto& line : console_.Lines())
            EXPECT_LT(line.text.size(), 400u) << "no value is dumped into a message";
        EXPECT_EQ(ReadBytes(older), "an older bad file");
        EXPECT_EQ(ReadBytes(copy), c.bytes) << "the file as it was";
        // No setter has run yet, so loading alone must already have replaced the bad file with its
        // good entries.
        EXPECT_EQ(nlohmann::json::parse(ReadBytes(File()), nullptr, false), c.kept);

        // The first save after a repair must build on the kept entries and leave the set-aside
        // copy untouched.
        store.SetInt("after", 1);
        nlohmann::json after = c.kept;
        after["after"] = 1;
        EXPECT_EQ(nlohmann::json::parse(ReadBytes(File()), nullptr, false), after);
        EXPECT_EQ(ReadBytes(copy), c.bytes);

        // Cleared so that only lines from the second load count. Any line here would mean the
        // repair is repeated at every start.
        console_.Clear();
        const SettingsStore reloaded(dir_);
        EXPECT_TRUE(console_.Lines().empty()) << "the rewritten file is clean";
    }
}

// Every bad start sets the file aside under a new name; none is overwritten.
TEST_F(SettingsStoreTest, EachSetAsideCopyHasItsOwnName) {
    fs::create_directories(dir_);
    for (int start = 1; start <= 3; ++start) {
        const std::string bytes = "{\"lang\":\"en\",\"x\":" + std::to_string(start) + ".5}";
        // Overwrites the file repaired in the previous round with a new bad one. In round 2 it
        // holds 2.5, finds ".bad" taken by round 1 and must end up in ".bad.2".
        WriteBytes(File(), bytes);
        const SettingsStore store(dir_);
        EXPECT_EQ(store.GetString("lang"), "en");
    }
    EXPECT_EQ(ReadBytes(fs::path(File()) += ".bad"), "{\"lang\":\"en\",\"x\":1.5}");
    EXPECT_EQ(ReadBytes(fs::path(File()) += ".bad.2"), "{\"lang\":\"en\",\"x\":2.5}");
    EXPECT_EQ(ReadBytes(fs::path(File()) += ".bad.3"), "{\"lang\":\"en\",\"x\":3.5}");
}

// A file that cannot be read is not corrupt: it stays where it is, nothing is written over it,
// and the session runs on settings in memory.
TEST_F(SettingsStoreTest, UnreadableFileIsLeftAlone) {
    struct Case {
        const char* name;
        std::function<bool()> make;  // false: this case cannot be made here
        // The system's own text for the error, which the logged line must contain, so that the
        // message gives the cause and not just the failure.
        std::string why;
    };
    const Case cases[] = {
        {"a folder where the file should be",
         [this] {
             // Creating the inner folder also makes a folder at the file's own path, and one that
             // is not empty.
             fs::create_directories(File() / "inside");
             return true;
         },
         std::make_error_code(std::errc::is_a_directory).message()},
        {"no permission to read",
         [this] {
             if (::geteuid() == 0)
                 return false;  // root reads anything
             WriteBytes(File(), R"({"lang":"en"})");
             // Only the file loses its permissions. The folder keeps its own, so the checks below
             // can still list it.
             fs::permissions(File(), fs::perms::none);
             return true;
         },
         std::make_error_code(std::errc::permission_denied).message()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console_.Clear();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (!c.make())
            continue;
        {
            SettingsStore store(dir_);
            EXPECT_EQ(Errors("cannot be read"), 1u);
            EXPECT_EQ(Errors(c.why), 1u);
            EXPECT_EQ(store.problem(), engine::SettingsProblem::NotRead);
            // Both setters run while the store is in the NotRead state. The checks after this
            // block show that they left no temporary or set-aside file behind.
            store.SetString("lang", "zh");
            store.SetInt("budan7", 1);
            EXPECT_EQ(store.GetString("lang"), "zh") << "changes hold in memory";
        }
        EXPECT_FALSE(fs::exists(fs::path(File()) += ".bad"));
        EXPECT_EQ(Leftovers(), 0u);
        // Exactly one entry remains, the one the case put there.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
        // Adds the owner's rights back without dropping any others, so nothing stays locked for
        // the cleanup that follows.
        fs::permissions(File(), fs::perms::owner_all, fs::perm_options::add);
    }
}

TEST_F(SettingsStoreTest, FailedWriteKeepsValueAndOldFile) {
    // Root can write anywhere, so saving is blocked by putting the wrong kind of thing in the way.
    struct Case {
        const char* name;
        // The first case needs a parent folder of its own, which it can replace with a regular
        // file without touching root_.
        fs::path dirUnderRoot;
        // Blocks saving into dir and returns what to remove to unblock it.
        std::function<fs::path(const fs::path& dir)> block;
        std::errc why;
    };
    const Case cases[] = {
        {"data folder under a regular file", "blocker/data",
         [](const fs::path& dir) {
             // The whole "blocker" folder goes, with the saved file in it, and a regular file
             // takes its name. The path "blocker/data" then runs through something that is not a
             // folder.
             fs::remove_all(dir.parent_path());
             WriteBytes(dir.parent_path(), "a file, not a folder");
             return dir.parent_path();
         },
         std::errc::not_a_directory},
        {"file path taken by a folder", "data",
         [](const fs::path& dir) {
             // Here the data folder stays usable and only the last step is blocked: a file cannot
             // be renamed over a folder.
             fs::remove(dir / "settings.json");
             fs::create_directory(dir / "settings.json");
             return dir / "settings.json";
         },
         std::errc::is_a_directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console_.Clear();
        // Removes root_ itself as well, so the first save below has to create every folder on the
        // way to the file.
        fs::remove_all(root_);
        dir_ = root_ / c.dirUnderRoot;
        // A separate store saves the 4, so the one under test loads an intact file and the blocked
        // save is the first thing to go wrong for it.
        SettingsStore(dir_).SetInt("volume", 4);
        SettingsStore store(dir_);
        const fs::path blocker = c.block(dir_);
        // The block has already replaced the file, so this is a marker: "<missing>" in the first
        // case and "<folder>" in the second. The failed save must leave that unchanged.
        const std::string before = ReadBytes(File());

        const std::uint64_t problemsBefore = store.problemCount();
        store.SetInt("volume", 9);
        EXPECT_EQ(store.problem(), engine::SettingsProblem::NotSaved);
        EXPECT_EQ(store.problemCount(), problemsBefore + 1) << "the window tells the player";
        EXPECT_GE(Errors(File().string()), 1u);
        EXPECT_GE(Errors(std::make_error_code(c.why).message()), 1u);
        EXPECT_EQ(store.GetInt("volume"), 9);
        EXPECT_EQ(ReadBytes(File()), before);
        EXPECT_EQ(Leftovers(), 0u);

        // Once the way is clear, repeating the same value must still reach the disk.
        fs::remove_all(blocker);
        // Memory already holds 9, so a setter that skipped equal values without regard to the
        // failed save would leave the disk behind for good. In the first case the data folder has
        // to be created again too.
        store.SetInt("volume", 9);
        EXPECT_EQ(SettingsStore(dir_).GetInt("volume"), 9);
    }
}

// Each save writes a temporary copy of its own: whatever stands at another name (a folder at
// the name every save once shared, another process's copy) is not in its way.
TEST_F(SettingsStoreTest, ASaveWritesATemporaryCopyOfItsOwn) {
    fs::create_directories(dir_ / "settings.json.tmp");
    SettingsStore store(dir_);
    store.SetInt("volume", 4);
    EXPECT_EQ(store.problem(), engine::SettingsProblem::None);
    EXPECT_EQ(SettingsStore(dir_).GetInt("volume"), 4);
    EXPECT_TRUE(fs::is_directory(dir_ / "settings.json.tmp")) << "left as it was";
    // Leftovers matches by prefix and so counts the folder made above; 1 therefore means the save
    // left nothing of its own.
    EXPECT_EQ(Leftovers(), 1u) << "only that folder";
    EXPECT_EQ(AnyErrors(), 0u);
}

// Two copies of the game on one data folder: every save of every process lands whole (the
// last one to rename wins), none fails for want of its temporary file.
TEST_F(SettingsStoreTest, ProcessesSavingIntoOneFolderLoseNoSave) {
    constexpr int kProcesses = 6;
    constexpr int kSaves = 25;
    // Saved before the forks, so every child loads it and carries it in each file it writes. That
    // is why "start" must be present at the end, whichever process renames last, while the
    // children's own keys may replace one another.
    SettingsStore(dir_).SetInt("start", 1);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child logs to a console of its own and leaves through _exit, which skips the
            // fixture's TearDown. A normal exit path could remove the folder while the other
            // processes are still saving into it.
            engine::LogConsole quiet;
            quiet.SetEcho(false);
            engine::SetCurrentLogConsole(&quiet);
            SettingsStore store(dir_);
            for (int n = 0; n < kSaves; ++n)
                store.SetInt("process" + std::to_string(p), n);
            ::_exit(store.problemCount() == 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // WIFEXITED comes first because the exit status means something only if the child was not
        // ended by a signal. Status 0 stands for a child that counted no problem in its 25 saves.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save of a process failed";
    }
    const SettingsStore after(dir_);
    EXPECT_EQ(after.problem(), engine::SettingsProblem::None);
    EXPECT_TRUE(after.HasKey("start"));
    EXPECT_EQ(Leftovers(), 0u);
}

// A FIFO (or a device) at the file's path would hold the start until something wrote to it: it
// is refused at once, like an unreadable file, and the session runs on settings in memory.
TEST_F(SettingsStoreTest, AFifoAtTheFilesPathIsRefusedAtOnce) {
    fs::create_directories(dir_);
    ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0);
    // The store is opened in a child so that, if the open blocks, the alarm ends that process
    // alone and the test run goes on.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(10);  // a start that waits on the FIFO ends here, and fails the test
        engine::LogConsole quiet;
        quiet.SetEcho(false);
        engine::SetCurrentLogConsole(&quiet);
        SettingsStore store(dir_);
        store.SetString("lang", "en");
        // All three must hold: the refusal is recorded as NotRead, it is logged exactly once with
        // its reason, and the value set afterwards can be read from memory.
        const bool refused =
            store.problem() == engine::SettingsProblem::NotRead &&
            quiet.CountContaining(LogLevel::Error, "cannot be read (it is not a regular file)") ==
                1 &&
            store.GetString("lang") == "en";
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // SIGALRM ends the child by signal, so WIFEXITED is false exactly when the child did not get
    // as far as its own _exit.
    EXPECT_TRUE(WIFEXITED(status)) << "the start waited on the FIFO";
    // The -1 stands in when there is no exit status to read; it can never equal the expected 0.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    EXPECT_TRUE(fs::is_fifo(File())) << "left as it is";
    EXPECT_EQ(Leftovers(), 0u);
}

TEST_F(SettingsStoreTest, MemoryOnlyStoreWritesNothing) {
    const fs::path cwd = fs::current_path();
    // With the empty root_ as working directory, a store that wrote to a relative path by mistake
    // would leave a file where the check at the end finds it.
    fs::current_path(root_);
    {
        SettingsStore store({});
        EXPECT_TRUE(store.FilePath().empty());
        store.SetInt("volume", 4);
        store.SetString("name", "Ada");
        store.DeleteKey("name");
        EXPECT_EQ(store.GetInt("volume"), 4);
        EXPECT_FALSE(store.HasKey("name"));
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("volume"));
    }
    // Restored before TearDown, which would otherwise delete the process's current folder and
    // leave later tests without a valid one.
    fs::current_path(cwd);
    EXPECT_TRUE(fs::is_empty(root_));
    EXPECT_EQ(AnyErrors(), 0u);
}

TEST_F(SettingsStoreTest, DefaultDirectoryFollowsEnvironment) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        fs::path want;
    };
    // An absolute XDG path wins; a relative one is ignored in favour of the home folder. With
    // neither variable set, the result is a folder under the working directory.
    const Case cases[] = {
        {"/x/data", "/home/ada", "/x/data/sugarduel"},
        {nullptr, "/home/ada", "/home/ada/.local/share/sugarduel"},
        {"", "/home/ada", "/home/ada/.local/share/sugarduel"},
        {"relative/data", "/home/ada", "/home/ada/.local/share/sugarduel"},
        {nullptr, nullptr, "./sugarduel-data"},
        {nullptr, "", "./sugarduel-data"},
    };
    // Copies the value into a string, because the pointer from getenv may stop being valid once
    // setenv or unsetenv changes that variable.
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto put = [](const char* name, const char* value) {
        // The 1 lets setenv replace an existing value; without it, each case would keep the value
        // of the one before.
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    };
    const std::optional<std::string> xdg = saved("XDG_DATA_HOME");
    const std::optional<std::string> home = saved("HOME");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "<unset>") + " / " +
                     (c.home ? c.home : "<unset>"));
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        EXPECT_EQ(SettingsStore::DefaultDirectory(), c.want);
    }
    // The environment belongs to the whole process, so both variables go back to what they were,
    // including being unset, before other tests run.
    put("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
    put("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
