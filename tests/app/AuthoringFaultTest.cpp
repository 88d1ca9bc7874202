// One authoring fault in the authored content costs only what it breaks: a missing sound clip is
// an error line naming the file and the field, and the match still loads and plays; a scene that
// cannot be built at all is one error line, asked for again or not, and the game stays where it
// was. Each case runs on a copy of the content with the one fault in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/PlayerBot.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "game/DebugKeys.h"
#include "game/GameTypes.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

// The authored content copied to a folder of its own, with one file edited.
class FaultyContent {
  public:
    FaultyContent(const std::string& name, const std::filesystem::path& file,
                  const std::function<std::string(std::string)>& edit)
        : folder_(std::filesystem::temp_directory_path() /
                  ("sugarduel-fault-" + name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::copy(SUGARDUEL_CONTENT_DIR, folder_,
                              std::filesystem::copy_options::recursive);
        std::ifstream in(folder_ / file);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        in.close();
        const std::string edited = edit(text);
        EXPECT_NE(edited, text) << "the fault went in";
        std::ofstream(folder_ / file, std::ios::trunc) << edited;
    }
    // The copy with a file spoilt some other way: removed, or filled with bytes.
    FaultyContent(const std::string& name,
                  const std::function<void(const std::filesystem::path&)>& spoil)
        : folder_(std::filesystem::temp_directory_path() /
                  ("sugarduel-fault-" + name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::copy(SUGARDUEL_CONTENT_DIR, folder_,
                              std::filesystem::copy_options::recursive);
        spoil(folder_);
    }
    ~FaultyContent() { std::filesystem::remove_all(folder_); }
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
};

// Only the first occurrence is replaced. If there is none the text comes back as it was, which the
// check in FaultyContent's constructor reports.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Joins the error lines in log order, one per line, and gives an empty string when there are none.
// It serves mostly as the message of a failed check, but the title test also compares how it
// begins.
std::string Errors(engine::Runtime& runtime) {
    std::string errors;
    for (const auto& line : runtime.log().Lines()) {
        if (line.level == engine::LogLevel::Error)
            errors += line.text + "\n";
    }
    return errors;
}

// Bytes that are no file format at all, the same every run.
std::string Noise(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t state = 2463534242u;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state & 0xffu);
    }
    return bytes;
}

// Every error line of the run that was written more than once.
std::string RepeatedErrors(engine::Runtime& runtime) {
    std::string repeated;
    for (const auto& line : runtime.log().Lines()) {
        if (line.level == engine::LogLevel::Error &&
            runtime.log().Count(engine::LogLevel::Error, line.text) > 1 &&
            repeated.find(line.text) == std::string::npos)
            repeated += line.text + "\n";
    }
    return repeated;
}

struct SpoiltFile {
    const char* name;
    const char* file;  // under the content folder
    bool removed;      // else filled with noise
    const char* told;  // a fragment of the one error line that names the file
};

// A model or an item kind that cannot be read costs what it shows, not the match: the item
// comes without its looks (or its kind is not offered), the table without its model, and the
// bot plays on through the item offers. Each fault is told once, however often its template is
// built again.
TEST(AuthoringFault, AModelOrItemKindThatCannotBeReadCostsOnlyItself) {
    const std::vector<SpoiltFile> cases{
        {"hammer-model-gone", "Resources/Models/ItemHammer.glb", true,
         "dangling reference: no asset 'Models/ItemHammer'"},
        {"skip-model-noise", "Resources/Models/ItemSkip.glb", false,
         "ItemSkip.glb: not a glTF binary file"},
        {"copycat-kind-noise", "Resources/Items/CopyCat.asset", false,
         "CopyCat.asset: not valid JSON"},
        {"table-model-gone", "Resources/Models/Table.glb", true,
         "MainScene.json: /objects/9/children/3/model: dangling reference: no asset "
         "'Models/Table'"},
    };
    for (const SpoiltFile& spoilt : cases) {
        SCOPED_TRACE(spoilt.name);
        const FaultyContent content(spoilt.name, [&](const std::filesystem::path& folder) {
            if (spoilt.removed)
                std::filesystem::remove(folder / spoilt.file);
            else
                std::ofstream(folder / spoilt.file, std::ios::binary | std::ios::trunc)
                    << Noise(600);
        });
        auto options = testsupport::QuietOptions(content.folder(), 4);
        options.logHistory = 1 << 16;
        engine::Runtime runtime(options);
        game::RegisterGameTypes(runtime);
        runtime.AddService(std::make_unique<app::PlayerBot>(runtime, 4));
        ASSERT_TRUE(runtime.Boot(game::kFirstScene));

        // Three item offers done, in one match or over several.
        int offersDone = 0;
        bool inOffer = false;
        const bool played = runtime.RunUntil(
            [&] {
                const auto rounds = runtime.world().FindObjectOfType<RoundManager>();
                const bool offer = rounds && rounds->CurrentState() == RoundStates::OfferItems;
                if (inOffer && !offer)
                    ++offersDone;
                inOffer = offer;
                return offersDone >= 3;
            },
            1200.0);
        EXPECT_TRUE(played) << "the offers never end\n" << Errors(runtime);
        EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, spoilt.told), 1u)
            << Errors(runtime);
        EXPECT_EQ(RepeatedErrors(runtime), "");
        EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, "was not loaded"), 0u)
            << Errors(runtime);
        EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, "stopped"), 0u)
            << Errors(runtime);
    }
}

TEST(AuthoringFault, AMissingSoundClipIsOneLineAndTheMatchStillPlays) {
    const FaultyContent content("clip", "scenes/MainScene.json", [](std::string scene) {
        return Replaced(scene, "\"soundClip\": \"Sounds/RisingDrone\"",
                        "\"soundClip\": \"Sounds/Nowhere\"");
    });
    engine::Runtime runtime(testsupport::QuietOptions(content.folder(), 2));
    game::RegisterGameTypes(runtime);
    runtime.AddService(std::make_unique<app::PlayerBot>(runtime, 2));
    ASSERT_TRUE(runtime.Boot(game::kFirstScene));

    // The bot presses the title's start once: the match loads at the first press.
    ASSERT_TRUE(runtime.RunUntil([&] { return runtime.activeSceneName() == "MainScene"; }, 10.0))
        << Errors(runtime);
    // RoundManager is a class of the match scene, so its instance is asked for only after the wait
    // above has seen MainScene become active. Waiting for the player's turn and then the enemy's
    // shows that a turn can be played through, not just that the scene loads.
    ASSERT_TRUE(runtime.RunUntil(
        [&] { return RoundManager::Instance()->CurrentState() == RoundStates::PlayersTurn; }, 60.0))
        << "the boxes open and the player's turn begins";
    ASSERT_TRUE(runtime.RunUntil(
        [&] { return RoundManager::Instance()->CurrentState() == RoundStates::EnemysTurn; }, 60.0))
        << "a candy is taken and the turn passes";

    const std::string file = (content.folder() / "scenes" / "MainScene.json").string();
    // The path followed by a colon is how an error names its file, so a count of one also rules
    // out a second complaint about the same scene.
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, file + ": "), 1u)
        << Errors(runtime);
    // The fragment begins at the field's name and runs to the outcome, so the line has to tell the
    // place, the missing asset and what became of the field.
    EXPECT_EQ(runtime.log().CountContaining(
                  engine::LogLevel::Error,
                  "/soundClip: dangling reference: no asset 'Sounds/Nowhere'; the field is left "
                  "empty"),
              1u)
        << Errors(runtime);
    // This is the wording for a scene given up as a whole, which a single bad reference must not
    // cause.
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, "was not loaded"), 0u);
}

// The bot presses the title's start again and again; the broken match is told once, not rebuilt
// at every press.
TEST(AuthoringFault, AMatchThatCannotBeBuiltIsOneLineHoweverOftenStartIsPressed) {
    // A class that is not registered stops the whole scene from being built, unlike the missing
    // clip above, which only leaves a field empty.
    const FaultyContent content("match", "scenes/MainScene.json", [](std::string scene) {
        return Replaced(scene, "\"class\": \"RoundManager\"", "\"class\": \"NoSuchClass\"");
    });
    engine::Runtime runtime(testsupport::QuietOptions(content.folder(), 2));
    game::RegisterGameTypes(runtime);
    runtime.AddService(std::make_unique<app::PlayerBot>(runtime, 2));
    ASSERT_TRUE(runtime.Boot(game::kFirstScene));
    // The match never becomes active, so there is no state to wait for and the bot simply gets a
    // fixed time to keep pressing.
    runtime.RunFor(20.0);

    EXPECT_EQ(runtime.activeSceneName(), "TitleScene");
    // The start logs this line at each press. Without proof of many presses, a single error would
    // not show that repeats are kept quiet.
    EXPECT_GE(runtime.log().Count(engine::LogLevel::Info, "加载开始场景"), 10u)
        << "the start was pressed many times";
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, ""), 1u) << Errors(runtime);
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error,
                                            "scene 'MainScene' was not loaded: "),
              1u);
}

TEST(AuthoringFault, ATitleThatCannotBeBuiltIsOneLineAndTheGameWaitsOnTheNotice) {
    // The added brace is never closed, so the file fails as JSON before any of its objects are
    // looked at.
    const FaultyContent content("title", "scenes/TitleScene.json",
                                [](std::string scene) { return "{" + scene; });
    engine::Runtime runtime(testsupport::QuietOptions(content.folder(), 2));
    game::RegisterGameTypes(runtime);
    runtime.AddService(std::make_unique<app::PlayerBot>(runtime, 2));
    // Booting still succeeds, because the first scene is the notice and the title is asked for
    // only after it.
    ASSERT_TRUE(runtime.Boot(game::kFirstScene));
    runtime.RunFor(10.0);

    EXPECT_EQ(runtime.activeSceneName(), "health");
    EXPECT_FALSE(runtime.quitRequested());
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, ""), 1u) << Errors(runtime);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix: the scene, then the file, then the reason, in that order.
    EXPECT_EQ(Errors(runtime).rfind("scene 'TitleScene' was not loaded: " +
                                        (content.folder() / "scenes" / "TitleScene.json").string() +
                                        ": not valid JSON",
                                    0),
              0u)
        << Errors(runtime);
}

// Without an end scene the death still ends the match: the end scene is told, the title
// follows, and health never goes below 0 on the way.
TEST(AuthoringFault, AnEndSceneThatCannotBeLoadedEndsTheMatchOnTheTitle) {
    struct EndCase {
        const char* name;
        std::function<void(const std::filesystem::path&)> spoil;
        const char* told;
    };
    const EndCase cases[] = {
        {"end-broken",
         [](const std::filesystem::path& folder) {
             const auto file = folder / "scenes" / "EndScene.json";
             std::ifstream in(file);
             const std::string scene{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
             in.close();
             std::ofstream(file, std::ios::trunc)
                 << Replaced(scene, "\"class\": \"EndScene\"", "\"class\": \"NoSuchClass\"");
         },
         "unknown class 'NoSuchClass'"},
        {"end-gone",
         [](const std::filesystem::path& folder) {
             std::filesystem::remove(folder / "scenes" / "EndScene.json");
         },
         "not found"},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FaultyContent content(c.name, c.spoil);
        engine::Runtime runtime(testsupport::QuietOptions(content.folder(), 2));
        game::RegisterGameTypes(runtime);
        game::AllowDebugKeys(runtime);
        ASSERT_TRUE(runtime.Boot("MainScene"));
        ASSERT_TRUE(
            runtime.RunUntil([&] { return runtime.activeSceneName() == "MainScene"; }, 5.0));
        auto& input = *runtime.FindService<engine::InputService>();
        int lowest = 1000;
        const auto watch = [&](double seconds) {
            runtime.RunUntil(
                [&] {
                    if (const auto units = runtime.world().FindObjectOfType<UnitManager>())
                        lowest = std::min(lowest, units->PlayerUnit()->CurrentHealth());
                    return false;
                },
                seconds);
        };
        for (int loss = 0; loss < 6; ++loss) {
            input.PressKey(engine::Key::L);
            runtime.Step();
            watch(3.0);
        }
        watch(10.0);

        EXPECT_EQ(runtime.activeSceneName(), "TitleScene");
        EXPECT_GE(lowest, 0);
        EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, ""), 2u)
            << Errors(runtime);
        EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error,
                                                "scene 'EndScene' was not loaded: "),
                  1u);
        EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, c.told), 1u);
        EXPECT_EQ(runtime.log().CountContaining(
                      engine::LogLevel::Error,
                      "scene 'EndScene' could not be loaded; going to 'TitleScene' instead"),
                  1u);
    }
}

}  // namespace
