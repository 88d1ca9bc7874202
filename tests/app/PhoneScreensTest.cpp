// The game on a phone's screens (854x480, 1280x720 and a 20:9 2400x1080), in Chinese and in
// English, driven through the pointer: the notice, the title with its reward prompt and its
// how-to page, the match with its first hints, pop-ups, pause panel and how-to page, played by
// the bot to the end screen. Every text shown is drawn at least 60/1080 of the screen's height (on
// a 2400x1080 phone a line of 60 px, its Chinese glyphs 46 px: about 3 mm at 400 dpi), fits where
// it is drawn, and stays on the screen; in the match no two pieces of the HUD run into each other
// unless one is a panel over the whole screen.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ChannelOverride.h"
#include "app/PlayerBot.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "game/GameTypes.h"
#include "game/ui/HowToPlayPanel.h"
#include "tests/PointerTaps.h"
#include "tests/QuietRuntimeOptions.h"
#include "tests/game/ScreenTexts.h"
#ifdef SUGARDUEL_WITH_FRONTEND
#include "engine/frontend/Desktop.h"
#include "tests/game/LabelFit.h"
#endif

#ifdef SUGARDUEL_WITH_FRONTEND
namespace {

using engine::UiRectangle;

// The smallest text, as a share of the screen's height.
constexpr float kSmallestText = 60.0f / 1080.0f;

const testsupport::FontMetrics& Font() {
    static const testsupport::FontMetrics font{engine::frontend::DesktopOptions{}.font};
    return font;
}

bool Inside(const UiRectangle& rect, const engine::ScreenState& screen) {
    constexpr float kSlack = 0.5f;  // pixels lost to rounding
    return rect.min.x >= -kSlack && rect.min.y >= -kSlack &&
           rect.max().x <= static_cast<float>(screen.width) + kSlack &&
           rect.max().y <= static_cast<float>(screen.height) + kSlack;
}

bool CoversTheScreen(const UiRectangle& rect, const engine::ScreenState& screen) {
    return rect.min.x <= 0.5f && rect.min.y <= 0.5f &&
           rect.max().x >= static_cast<float>(screen.width) - 0.5f &&
           rect.max().y >= static_cast<float>(screen.height) - 0.5f;
}

// The child of the HUD that an object is in ("PopUpPanel"), or "" outside the HUD.
std::string HudPieceOf(const engine::GameObject& object) {
    const engine::Transform* piece = &object.transform();
    while (piece->parent() && piece->parent()->parent())
        piece = piece->parent();
    if (!piece->parent() || piece->parent()->gameObject().name() != "HUD")
        return "";
    return piece->gameObject().name();
}

// Looks at the screen once a frame, where the window draws it.
class PhoneScreenWatch final : public engine::Service {
  public:
    explicit PhoneScreenWatch(engine::Runtime& runtime) : runtime_(runtime) {}
    void AfterLateUpdate() override { Look(); }

    std::set<std::string> faults;
    bool sawHintWithPopUp = false;

  private:
    struct Drawn {
        std::string piece, path;
        UiRectangle rect;
    };

    void Look() {
        const engine::ScreenState& screen = runtime_.screen();
        const std::string scene = runtime_.activeSceneName() + ": ";
        std::vector<Drawn> drawn;  // texts as lines, pictures as rectangles
        std::set<std::string> modal;
        for (const auto& shown : testsupport::TextsOnScreen()) {
            const std::string where = scene + shown.path + ": \"" + shown.text + "\": ";
            const float pixels = testsupport::PixelsOf(*shown.widget, screen);
            if (pixels < kSmallestText * static_cast<float>(screen.height) - 0.05f)
                faults.insert(where + std::to_string(pixels) + " px high");
            if (const std::string fault = testsupport::FitFault(shown, Font(), screen);
                !fault.empty())
                faults.insert(where + fault);
            for (const UiRectangle& line : testsupport::LayOut(shown, Font(), screen).boxes) {
                if (!Inside(line, screen))
                    faults.insert(where + "runs off the screen");
                drawn.push_back({HudPieceOf(shown.widget->gameObject()), shown.path, line});
            }
        }
        for (const auto& graphic : engine::Ui::DrawnGraphics()) {
            const auto image = engine::DynamicRef<engine::Image>(graphic);
            if (!image || image->color.a <= 0.0f)
                continue;
            const std::string path = testsupport::PathOf(image->gameObject());
            const std::string piece = HudPieceOf(image->gameObject());
            if (!Inside(image->ScreenRect(), screen))
                faults.insert(scene + path + ": off the screen");
            if (CoversTheScreen(image->ScreenRect(), screen))
                modal.insert(piece);
            else if (image->gameObject().name() != "Pulse")  // an icon's passing glow may spill
                drawn.push_back({piece, path, image->ScreenRect()});
        }
        std::set<std::string> pieces;
        for (const Drawn& d : drawn)
            pieces.insert(d.piece);
        if (pieces.count("HintPanel") && pieces.count("PopUpPanel"))
            sawHintWithPopUp = true;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                const Drawn& a = drawn[i];
                const Drawn& b = drawn[j];
                if (a.piece.empty() || b.piece.empty() || a.piece == b.piece ||
                    modal.count(a.piece) || modal.count(b.piece) || Sticker(a.piece, b.piece))
                    continue;
                if (testsupport::Overlap(a.rect, b.rect))
                    faults.insert(scene + a.path + " runs into " + b.path);
            }
        }
    }

    // The "free" badge sits on the reward button's corner on purpose.
    static bool Sticker(const std::string& a, const std::string& b) {
        return (a == "Reward1" && b == "RewardBtn") || (a == "RewardBtn" && b == "Reward1");
    }

    engine::Runtime& runtime_;
};

class PhoneRun {
  public:
    explicit PhoneRun(const char* lang, int width, int height)
        : runtime(testsupport::QuietOptions(SUGARDUEL_CONTENT_DIR, 5)) {
        game::RegisterGameTypes(runtime);
        runtime.settings().SetString("lang", lang);
        runtime.screen().width = width;
        runtime.screen().height = height;
        EXPECT_TRUE(runtime.Boot(game::kFirstScene));
        EXPECT_TRUE(app::UseChannel("oppo"));  // the most title controls
        EXPECT_TRUE(app::OfferRewards(runtime));
        watch = &runtime.AddService(std::make_unique<PhoneScreenWatch>(runtime));
    }

    engine::GameObject* Find(const char* root, const std::string& path) {
        return testsupport::FindControl(runtime, root, path);
    }
    bool Shown(const char* root, const std::string& path) {
        const engine::GameObject* object = Find(root, path);
        return object && object->activeInHierarchy();
    }
    void Tap(const char* root, const std::string& path) {
        ASSERT_TRUE(testsupport::TapControl(runtime, root, path)) << root << "/" << path;
        runtime.RunFrames(2);
    }
    // Every sheet of the open how-to page, turned by its Next button, then closed.
    void ReadHowTo(const char* root) {
        const auto page = runtime.world().FindObjectOfType<HowToPlayPanel>();
        ASSERT_TRUE(page && page->IsOpen());
        const std::string window = "HowToPlay/Page/Window/";
        for (const char* sheet : {"Body", "Body2", "Body3"}) {
            ASSERT_TRUE(Shown(root, window + sheet)) << sheet;
            if (std::string(sheet) != "Body3")
                Tap(root, window + sheet + "/NextBtn");
        }
        Tap(root, window + "Body3/PreviousBtn");
        EXPECT_TRUE(Shown(root, window + "Body2"));
        Tap(root, window + "CloseBtn");
        EXPECT_FALSE(page->IsOpen());
    }

    engine::Runtime runtime;
    PhoneScreenWatch* watch = nullptr;
};

TEST(PhoneScreens, EveryTextIsLargeEnoughFitsAndStaysOnTheScreenInBothLanguages) {
    ASSERT_TRUE(Font().loaded()) << engine::frontend::DesktopOptions{}.font;
    for (const char* lang : {"zh", "en"}) {
        for (const auto& [width, height] :
             {std::pair{854, 480}, std::pair{1280, 720}, std::pair{2400, 1080}}) {
            SCOPED_TRACE(std::string(lang) + " " + std::to_string(width) + "x" +
                         std::to_string(height));
            PhoneRun run(lang, width, height);
            engine::Runtime& runtime = run.runtime;
            ASSERT_TRUE(
                runtime.RunUntil([&] { return run.Shown("Canvas", "RewardPanel_L"); }, 20.0))
                << "the reward prompt on the title";
            runtime.RunFrames(2);
            while (run.Shown("Canvas", "RewardPanel_L"))
                run.Tap("Canvas", "RewardPanel_L/TapBtn");
            run.Tap("Canvas", "HowToBtn");
            run.ReadHowTo("Canvas");

            run.Tap("Canvas", "StartBtn");
            ASSERT_TRUE(
                runtime.RunUntil([&] { return runtime.activeSceneName() == "MainScene"; }, 5.0));
            runtime.RunFrames(2);
            run.Tap("HUD", "SettingBtn");
            ASSERT_TRUE(run.Shown("HUD", "SettingPanel"));
            run.Tap("HUD", "SettingPanel/LangBtn");  // both languages' pause panel
            run.Tap("HUD", "SettingPanel/LangBtn");
            run.Tap("HUD", "SettingPanel/HowToBtn");
            run.ReadHowTo("HUD");
            run.Tap("HUD", "SettingPanel/BackGameBtn");
            EXPECT_FALSE(run.Shown("HUD", "SettingPanel"));

            // The bot points at boxes and candies, so the pop-up comes up beside the hints.
            runtime.AddService(std::make_unique<app::PlayerBot>(runtime, 5));
            ASSERT_TRUE(
                runtime.RunUntil([&] { return runtime.activeSceneName() == "EndScene"; }, 3600.0));
            ASSERT_TRUE(
                runtime.RunUntil([&] { return runtime.activeSceneName() == "TitleScene"; }, 30.0));
            EXPECT_TRUE(run.watch->sawHintWithPopUp);
            std::string faults;
            for (const std::string& fault : run.watch->faults)
                faults += "  " + fault + "\n";
            EXPECT_EQ(faults, "");
        }
    }
}

}  // namespace
#endif
