// The whole game in English, on the authored content, driven through the pointer: every scene a
// run passes (the notice, the title with its reward prompt, a match played by the bot through
// boxes, candies, items and offers, the end screen, the pause panel) shows no Chinese character
// in any text on screen, and, where the build has the desktop's font, every text fits where it
// is drawn. The language switches from the pause panel on every channel, at once, and the
// player's choice stays across runs with the same data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/ChannelOverride.h"
#include "app/PlayerBot.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "game/GameTypes.h"
#include "game/Scripts/ItemData.h"
#include "game/Scripts/PillData.h"
#include "game/Scripts/UIPopUp.h"
#include "game/channel/Constant.h"
#include "game/channel/LocalizationManager.h"
#include "tests/PointerTaps.h"
#include "tests/QuietRuntimeOptions.h"
#include "tests/game/ScreenTexts.h"
#ifdef SUGARDUEL_WITH_FRONTEND
#include "engine/frontend/Desktop.h"
#include "tests/game/LabelFit.h"
#endif

namespace {

using testsupport::HasChinese;

// One run of the game: the stored language set (or not) before the start, on a channel (none:
// test mode), perhaps with rewards offered.
class GameRun {
  public:
    struct Start {
        const char* channel = nullptr;
        bool rewards = false;
        const char* lang = nullptr;  // none: whatever the data folder holds
        std::filesystem::path dataDir{};
        std::uint32_t seed = 7;
    };

    explicit GameRun(const Start& start) : runtime(Options(start)) {
        game::RegisterGameTypes(runtime);
        if (start.lang != nullptr)
            runtime.settings().SetString("lang", start.lang);
        EXPECT_TRUE(runtime.Boot(game::kFirstScene));
        if (start.channel != nullptr) {
            EXPECT_TRUE(app::UseChannel(start.channel));
        }
        if (start.rewards) {
            EXPECT_TRUE(app::OfferRewards(runtime));
        }
    }

    static engine::RuntimeOptions Options(const Start& start) {
        engine::RuntimeOptions options =
            testsupport::QuietOptions(SUGARDUEL_CONTENT_DIR, start.seed);
        options.dataDir = start.dataDir;
        return options;
    }

    bool RunUntilScene(const char* scene, double seconds) {
        return runtime.RunUntil([&] { return runtime.activeSceneName() == scene; }, seconds);
    }
    engine::GameObject* Find(const char* root, const char* path) {
        return testsupport::FindControl(runtime, root, path);
    }
    void Tap(const char* root, const char* path) {
        ASSERT_TRUE(testsupport::TapControl(runtime, root, path)) << root << "/" << path;
        runtime.Step();
    }
    std::string Text(const char* root, const char* path) {
        engine::GameObject* object = Find(root, path);
        return object ? object->GetComponent<engine::Text>()->text
                      : "(no " + std::string(path) + ")";
    }
    std::string Faults() {
        std::string faults;
        for (const auto& line : runtime.log().Lines()) {
            if (line.level != engine::LogLevel::Info)
                faults += line.text + "\n";
        }
        return faults;
    }

    engine::Runtime runtime;
};

// Looks at the screen once a frame, where the window draws it: what was shown, what was Chinese,
// what did not fit.
class ScreenWatch final : public engine::Service {
  public:
    explicit ScreenWatch(engine::Runtime& runtime) : runtime_(runtime) {}
    void AfterLateUpdate() override { Look(); }

    void Look() {
        const std::string scene = runtime_.activeSceneName();
        for (const auto& shown : testsupport::TextsOnScreen()) {
            seen.insert(shown.text);
            const std::string where = scene + ": " + shown.path + ": \"" + shown.text + "\"";
            if (HasChinese(shown.text))
                chinese.insert(where);
#ifdef SUGARDUEL_WITH_FRONTEND
            if (const std::string fault = testsupport::FitFault(shown, Font(), runtime_.screen());
                !fault.empty())
                unfit.insert(where + ": " + fault);
#endif
        }
        // What the pop-up would show for anything on the table or in a slot, pointed at or not.
        LocalizationManager& language = LocalizationManager::GetInstance();
        for (const auto& source : runtime_.world().FindObjectsOfType<UIPopUp>(true)) {
            for (const std::string& text : {source->PrimaryString(), source->SecondaryString()}) {
                if (HasChinese(language.Translate(text)))
                    chinese.insert(scene + ": pop-up of " +
                                   testsupport::PathOf(source->gameObject()) + ": \"" + text +
                                   "\"");
            }
        }
    }
    bool Saw(const std::string& text) const {
        return seen.count(text) > 0;
    }
    bool SawPart(const std::string& part) const {
        for (const auto& text : seen) {
            if (text.find(part) != std::string::npos)
                return true;
        }
        return false;
    }
    static std::string List(const std::set<std::string>& lines) {
        std::string all;
        for (const auto& line : lines)
            all += "  " + line + "\n";
        return all;
    }

#ifdef SUGARDUEL_WITH_FRONTEND
    static const testsupport::FontMetrics& Font() {
        static const testsupport::FontMetrics font{engine::frontend::DesktopOptions{}.font};
        return font;
    }
#endif

    std::set<std::string> seen;
    std::set<std::string> chinese;
    std::set<std::string> unfit;

  private:
    engine::Runtime& runtime_;
};

// A whole run in English: notice, title, reward prompt, a match played by the bot to its end
// screen, and back to the title. On two screen shapes, since the canvas stretches with them.
TEST(EnglishGame, EveryScreenOfARunShowsNoChineseAndEveryTextFits) {
#ifdef SUGARDUEL_WITH_FRONTEND
    ASSERT_TRUE(ScreenWatch::Font().loaded()) << engine::frontend::DesktopOptions{}.font;
#endif
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // "oppo" with rewards shows the notice and the most title controls.
        GameRun run({.channel = "oppo", .rewards = true, .lang = "en", .seed = 11});
        run.runtime.screen().width = width;
        run.runtime.screen().height = height;
        engine::Runtime& runtime = run.runtime;
        ScreenWatch& watch = runtime.AddService(std::make_unique<ScreenWatch>(runtime));
        const auto watching = [&](const std::function<bool()>& until, double seconds) {
            return runtime.RunUntil(until, seconds);
        };

        ASSERT_TRUE(watching([&] { return runtime.activeSceneName() == "TitleScene"; }, 10.0));
        ASSERT_TRUE(watching(
            [&] {
                const auto* panel = run.Find("Canvas", "RewardPanel_L");
                return panel && panel->activeSelf();
            },
            10.0))
            << "the reward prompt comes up on the title";
        runtime.RunFrames(2);
        for (int tap = 0; tap < 7; ++tap)
            run.Tap("Canvas", "RewardPanel_L/TapBtn");

        // The bot starts the match, plays it through to the end screen and goes back.
        runtime.AddService(std::make_unique<app::PlayerBot>(runtime, 11));
        ASSERT_TRUE(watching([&] { return runtime.activeSceneName() == "EndScene"; }, 3600.0));
        ASSERT_TRUE(watching([&] { return runtime.activeSceneName() == "TitleScene"; }, 30.0));

        EXPECT_EQ(ScreenWatch::List(watch.chinese), "");
        EXPECT_EQ(ScreenWatch::List(watch.unfit), "");
        // The walk went everywhere it should.
        for (const char* text : {"Healthy Gaming Advice",
                                 "Copyright holder: Sugar Duel Studio",
                                 "Sugar Duel",
                                 "Start",
                                 "Watch a Video",
                                 "Purchase",
                                 "More Games",
                                 "Privacy Policy",
                                 "Customer Service",
                                 "Exit",
                                 "Tap fast for a reward",
                                 "Open the candy boxes...",
                                 "Your turn, pick a candy...",
                                 "Opponent's turn, please wait...",
                                 "Handing out items...",
                                 "This box holds:",
                                 "About this candy:",
                                 "Sweetness",
                                 "Game Over",
                                 "Back to Title"})
            EXPECT_TRUE(watch.Saw(text)) << text;
        EXPECT_TRUE(watch.SawPart("Say no to harmful games"));
        const bool sawAnItem = watch.Saw("Candy Tester") || watch.Saw("Little Hammer") ||
                               watch.Saw("Skip Card") || watch.Saw("Vaccine") ||
                               watch.Saw("Copycat");
        EXPECT_TRUE(sawAnItem) << "an item's pop-up in an offer";
        EXPECT_EQ(run.Faults(), "");
    }
}

// The title of every channel, with rewards offered so that every control a channel can show is
// there, on both screen shapes.
TEST(EnglishGame, EveryChannelsTitleShowsNoChineseAndEveryTextFits) {
    for (const char* channel : {"none", "xiaomi", "vivo", "oppo", "hw", "hwedu", "overseas"}) {
        for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
            SCOPED_TRACE(std::string(channel) + " " + std::to_string(width) + "x" +
                         std::to_string(height));
            GameRun run({.channel = channel, .rewards = true, .lang = "en"});
            run.runtime.screen().width = width;
            run.runtime.screen().height = height;
            ScreenWatch& watch = run.runtime.AddService(std::make_unique<ScreenWatch>(run.runtime));
            ASSERT_TRUE(run.RunUntilScene("TitleScene", 10.0));
            run.runtime.RunFrames(3);
            EXPECT_TRUE(watch.Saw("Start"));
            EXPECT_EQ(ScreenWatch::List(watch.chinese), "");
            EXPECT_EQ(ScreenWatch::List(watch.unfit), "");
            EXPECT_EQ(run.Faults(), "");
        }
    }
}

// Everything a candy box, a candy or an item can say, in every kind the content has.
TEST(EnglishGame, EveryCandyAndItemKindReadsInEnglish) {
    GameRun run({.lang = "en"});
    LocalizationManager& language = LocalizationManager::GetInstance();
    const auto pills = run.runtime.resources().LoadAll<PillData>("Pills");
    const auto items = run.runtime.resources().LoadAll<ItemData>("Items");
    ASSERT_EQ(pills.size(), 6u);
    ASSERT_EQ(items.size(), 5u);
    std::vector<std::string> texts = {"这粒糖果属于:", "这粒糖果是:", "致命", "安全",
                                      "这个容器里装有："};
    for (const auto& pill : pills) {
        texts.push_back(pill->pillName);
        texts.push_back(pill->description);
        // An authored box tells its counts as a dealt box of the same counts would.
        EXPECT_EQ(pill->description.substr(pill->description.find('\n') + 1),
                  PillData::BoxLine(pill->numberOfPills, pill->numberOfDeathPills,
                                    pill->numberOfHealthPills))
            << pill->pillName;
        // Every box a varied round can deal of the kind.
        for (int candies = 1; candies <= 5; ++candies) {
            for (int killers = 0; killers <= 1; ++killers) {
                for (int health = 0; health <= 1 && killers + health <= candies; ++health)
                    texts.push_back(pill->Dealt(candies, killers, health)->description);
            }
        }
    }
    for (const auto& item : items) {
        texts.push_back(item->itemName);
        texts.push_back(item->description);
    }
    for (const auto& text : texts) {
        const std::string english = language.Translate(text);
        EXPECT_FALSE(HasChinese(english)) << text;
        EXPECT_FALSE(english.empty()) << text;
    }
    EXPECT_EQ(run.Faults(), "");
}

// The host shows a tip and a dialog title to the player, so in the player's language; the log
// lines stay as they are.
TEST(EnglishGame, TheHostShowsItsTextsInThePlayersLanguage) {
    struct RecordingHost final : engine::HostActivity {
        engine::HostValue Call(std::string_view method,
                               const std::vector<engine::HostValue>& arguments,
                               engine::HostResult) override {
            if (method == "getChannel")
                return std::string("vivo");
            if (method == "showTip" || method == "openDialog")
                shown.push_back(std::get<std::string>(arguments.at(0)));
            return {};
        }
        std::vector<std::string> shown;
    };
    for (const char* lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        GameRun run({.lang = lang});
        auto host = std::make_shared<RecordingHost>();
        run.runtime.SetHost(host);
        run.runtime.SetDevicePlatform(true);
        Constant::instance->isTest = false;
        Constant::instance->showTip("甜腻值已满，无需增加");
        Constant::instance->clickKF();
        const bool english = std::string(lang) == "en";
        EXPECT_EQ(host->shown,
                  (std::vector<std::string>{
                      english ? "Sweetness is full, no need for more" : "甜腻值已满，无需增加",
                      english ? "Customer service email" : "客服邮箱"}));
        EXPECT_TRUE(
            run.runtime.log().Contains(engine::LogLevel::Info, "showTip：甜腻值已满，无需增加"));
    }
}

// The pause panel's language control, on every channel: the whole screen changes language in
// the frame of the tap, and the choice is stored at once.
TEST(EnglishGame, ThePausePanelSwitchesTheLanguageAtOnceOnEveryChannel) {
    for (const char* channel : {static_cast<const char*>(nullptr), "none", "xiaomi", "vivo", "oppo",
                                "hw", "hwedu", "overseas"}) {
        SCOPED_TRACE(channel ? channel : "test mode");
        GameRun run({.channel = channel});
        ASSERT_TRUE(run.RunUntilScene("TitleScene", 10.0));
        run.runtime.RunFrames(2);
        const std::string first = run.runtime.settings().GetString("lang");
        EXPECT_EQ(first, channel && std::string(channel) == "overseas" ? "en" : "zh");
        run.Tap("Canvas", "StartBtn");
        ASSERT_TRUE(run.RunUntilScene("MainScene", 2.0));
        run.runtime.RunFrames(2);
        run.Tap("HUD", "SettingBtn");
        ASSERT_TRUE(run.Find("HUD", "SettingPanel")->activeSelf());
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);

        const std::string other = first == "zh" ? "en" : "zh";
        for (const std::string& lang : {other, first}) {
            run.Tap("HUD", "SettingPanel/LangBtn");
            EXPECT_EQ(run.runtime.settings().GetString("lang"), lang);
            const bool english = lang == "en";
            EXPECT_EQ(run.Text("HUD", "SettingPanel/BackGameBtn/Label"),
                      english ? "Resume" : "继续游戏");
            EXPECT_EQ(run.Text("HUD", "RoundTipBar/RoundTipText"),
                      english ? "Open the candy boxes..." : "选择糖盒...");
            for (const auto& shown : testsupport::TextsOnScreen()) {
                if (testsupport::HasWords(shown.text)) {
                    EXPECT_EQ(HasChinese(shown.text), !english) << shown.path << ": " << shown.text;
                }
            }
        }
        run.Tap("HUD", "SettingPanel/BackGameBtn");
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(run.Faults(), "");
    }
}

// Two runs with the same data folder: the language picked in the first is the second's, on every
// channel (the start-up notice used to put the channel's language back at every start). On "hw"
// the title's own language control picks it; elsewhere the pause panel does.
TEST(EnglishGame, TheLanguagePickedStaysForTheNextRunOnEveryChannel) {
    for (const char* channel : {static_cast<const char*>(nullptr), "none", "xiaomi", "vivo", "oppo",
                                "hw", "hwedu", "overseas"}) {
        const std::string name = channel ? channel : "test mode";
        SCOPED_TRACE(name);
        const std::filesystem::path dataDir =
            std::filesystem::temp_directory_path() /
            ("sugarduel-language-stays-" + name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(dataDir);
        std::string picked;
        {
            GameRun first({.channel = channel, .dataDir = dataDir});
            ASSERT_TRUE(first.RunUntilScene("TitleScene", 10.0));
            first.runtime.RunFrames(2);
            picked = first.runtime.settings().GetString("lang") == "zh" ? "en" : "zh";
            if (name == "hw") {
                first.Tap("Canvas", "ChannelMenu/LangBtn");
            } else {
                first.Tap("Canvas", "StartBtn");
                ASSERT_TRUE(first.RunUntilScene("MainScene", 2.0));
                first.runtime.RunFrames(2);
                first.Tap("HUD", "SettingBtn");
                first.Tap("HUD", "SettingPanel/LangBtn");
            }
            ASSERT_EQ(first.runtime.settings().GetString("lang"), picked);
        }
        GameRun second({.channel = channel, .dataDir = dataDir});
        ASSERT_TRUE(second.RunUntilScene("TitleScene", 10.0));
        second.runtime.RunFrames(2);
        EXPECT_EQ(second.runtime.settings().GetString("lang"), picked);
        EXPECT_EQ(second.Text("Canvas", "StartBtn/Label"), picked == "en" ? "Start" : "开始游戏");
        EXPECT_EQ(second.Faults(), "");
        std::filesystem::remove_all(dataDir);
    }
}

}  // namespace
