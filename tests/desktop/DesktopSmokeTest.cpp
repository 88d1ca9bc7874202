// The windowed game on a virtual display: the bot plays into a match, the last frame is
// saved, and the picture must show a scene and a tip line with text on it. Skips only where
// there is no window to be had: a build without the front-end, or no virtual display. A build
// with a window that cannot open one on a virtual display fails.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <stb/stb_image.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/ui/UIRect.h"
#include "game/GameTypes.h"

namespace {

// The helpers serve only a build that has the window to run.
#ifdef SUGARDUEL_EXECUTABLE
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the tip line's text sits on a screen of the window's size, in screen pixels.
engine::UiRectangle TipLineRect() {
    engine::RuntimeOptions options;
    options.contentDir = SUGARDUEL_CONTENT_DIR;
    options.echoLog = false;
    engine::Runtime runtime(options);
    game::RegisterGameTypes(runtime);
    runtime.screen().width = kWidth;
    runtime.screen().height = kHeight;
    // Built, not booted: a start is sent on to the notice scene before the match shows.
    const auto built = runtime.content().BuildScene("MainScene");
    EXPECT_TRUE(built.has_value());
    const engine::GameObject* hud = nullptr;
    if (built) {
        for (const auto& object : *built) {
            if (!object->transform().parent() && object->name() == "HUD")
                hud = object.get();
        }
    }
    const engine::Transform* tip =
        hud ? hud->transform().Find("RoundTipBar/RoundTipText") : nullptr;
    EXPECT_NE(tip, nullptr) << "the match scene has no tip line";
    return tip ? engine::ScreenRectOf(tip->gameObject(), runtime.screen()) : engine::UiRectangle{};
}

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    std::array<unsigned char, 3> At(int x, int y) const {  // y from the top
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

Picture Load(const std::filesystem::path& file) {
    Picture picture;
    int channels = 0;
    unsigned char* data =
        stbi_load(file.string().c_str(), &picture.width, &picture.height, &channels, 3);
    if (data) {
        picture.rgb.assign(data,
                           data + static_cast<std::size_t>(picture.width) * picture.height * 3);
        stbi_image_free(data);
    }
    return picture;
}
#endif

TEST(DesktopSmoke, AMatchInTheWindowShowsTheSceneAndTheTipLine) {
#ifndef SUGARDUEL_EXECUTABLE
    GTEST_SKIP() << "this build has no desktop front-end";
#else
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (scripts/bootstrap installs it)";
    const auto folder = std::filesystem::temp_directory_path() /
                        ("sugarduel-desktop-smoke-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto shot = folder / "match.png";
    const auto log = folder / "run.log";
    // Leak checks stay with the game's own tests: the GL driver keeps its memory to the end.
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' '" +
        std::string(SUGARDUEL_EXECUTABLE) +
        "' --scene MainScene --autoplay --seed 3 --frames 600 --size 1280x720 --data-dir '" +
        (folder / "data").string() + "' --screenshot '" + shot.string() + "' >'" + log.string() +
        "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = ReadAll(log);
    if (output.find("xvfb-run: error") != std::string::npos)
        GTEST_SKIP() << "no virtual display:\n" << output;
    ASSERT_EQ(status, 0) << output;

    const Picture picture = Load(shot);
    ASSERT_EQ(picture.width, kWidth) << output;
    ASSERT_EQ(picture.height, kHeight);

    // Not blank: many colours, light and dark.
    std::set<int> colours;
    int darkest = 255, lightest = 0;
    for (int y = 0; y < picture.height; y += 4) {
        for (int x = 0; x < picture.width; x += 4) {
            const auto c = picture.At(x, y);
            colours.insert((c[0] >> 3) << 10 | (c[1] >> 3) << 5 | (c[2] >> 3));
            const int luminance = (c[0] * 3 + c[1] * 6 + c[2]) / 10;
            darkest = std::min(darkest, luminance);
            lightest = std::max(lightest, luminance);
        }
    }
    EXPECT_GT(colours.size(), 200u) << "the picture is nearly flat";
    EXPECT_GT(lightest - darkest, 120);

    // The tip line's bar darkens the scene behind it, so only its white text is bright there.
    const engine::UiRectangle tip = TipLineRect();
    int textPixels = 0;
    for (int y = static_cast<int>(kHeight - tip.max().y); y < static_cast<int>(kHeight - tip.min.y);
         ++y) {
        for (int x = static_cast<int>(tip.min.x); x < static_cast<int>(tip.max().x); ++x) {
            const auto c = picture.At(std::clamp(x, 0, kWidth - 1), std::clamp(y, 0, kHeight - 1));
            textPixels += std::min({c[0], c[1], c[2]}) > 200;
        }
    }
    EXPECT_GT(textPixels, 40) << "no text on the tip line at " << tip.min.x << "," << tip.min.y
                              << " size " << tip.size.x << "x" << tip.size.y;
    std::filesystem::remove_all(folder);
#endif
}

}  // namespace
