// --trace-sounds: one line per sound as it starts, none while it goes on sounding.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/SoundTrace.h"
#include "engine/Engine.h"
#include "game/GameTypes.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

// Boots the game with a tracing service that writes to a temporary file, runs into MainScene for
// two seconds, then reads the file back and counts the lines of each expected sound.
TEST(SoundTrace, EachSoundIsToldOnceAsItStarts) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
        // The runtime takes over the tracing service, so the inner scope ends both before the file
        // is read and closed; the service can't write to a stream that is gone.
        engine::Runtime runtime(testsupport::QuietOptions(SUGARDUEL_CONTENT_DIR, 1));
        game::RegisterGameTypes(runtime);
        runtime.AddService(std::make_unique<app::SoundTrace>(runtime, out));
        ASSERT_TRUE(runtime.Boot(game::kFirstScene));
        runtime.Step();
        runtime.RequestSceneLoad("MainScene");
        runtime.RunFor(2.0);
        ASSERT_EQ(runtime.activeSceneName(), "MainScene");
    }
    std::rewind(out);
    std::string text;
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out))
        text += static_cast<char>(c);
    std::fclose(out);
    const auto count = [&](const std::string& line) {
        std::size_t n = 0;
        for (std::size_t at = text.find(line); at != std::string::npos;
             at = text.find(line, at + 1))
            ++n;
        return n;
    };
    SCOPED_TRACE(text);
    EXPECT_EQ(count("sound SoundEffect_TitleTheme "), 1u);
    EXPECT_EQ(count("sound SoundEffect_Ambience "), 1u);
    // The space at the end of the pattern keeps this count from also taking in the lines of
    // SoundEffect_RisingDroneLayer2.
    EXPECT_EQ(count("sound SoundEffect_RisingDrone "), 1u);
    EXPECT_EQ(count("sound SoundEffect_RisingDroneLayer2 "), 1u);
}

}  // namespace
