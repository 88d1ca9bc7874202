// The window's flags, and how RunGame drives a window: opened before the first scene, one
// Frame per frame until a limit or the player closes it, Finish once at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/Runtime.h"

namespace {

// args is a by-value parameter, so the array behind the span lives until ParseCommandLine returns.
app::ParseResult Parse(std::vector<std::string_view> args) {
    return app::ParseCommandLine(std::span<const std::string_view>(args));
}

TEST(WindowFlags, GoodValuesAreKept) {
    const auto size = Parse({"--size", "800x600", "--fullscreen", "--overlay", "--screenshot",
                             "docs/title.png", "--frame-times", "frames.txt"});
    ASSERT_TRUE(size.commandLine) << size.error;
    EXPECT_EQ(size.commandLine->windowSize, (app::CommandLine::WindowSize{800, 600}));
    EXPECT_TRUE(size.commandLine->fullscreen);
    EXPECT_TRUE(size.commandLine->overlay);
    EXPECT_EQ(size.commandLine->screenshot, std::filesystem::path("docs/title.png"));
    EXPECT_EQ(size.commandLine->frameTimes, std::filesystem::path("frames.txt"));

    // The = form of the flag is read like the two-argument one. 64 and 16384 are the smallest and
    // largest sides still accepted: the next test has 63 and 16385 refused.
    const auto edges = Parse({"--size=64x16384"});
    ASSERT_TRUE(edges.commandLine) << edges.error;
    EXPECT_EQ(edges.commandLine->windowSize, (app::CommandLine::WindowSize{64, 16384}));
    // Without the flag the size stays an empty optional, so an unset size can be told from a given
    // one.
    EXPECT_FALSE(Parse({}).commandLine->windowSize);
}

TEST(WindowFlags, BadValuesNameTheFlag) {
    for (const std::string_view size :
         {"800", "800x", "x600", "63x100", "100x16385", "axb", "8x6x4", "-800x600", "800 x 600"}) {
        const auto result = Parse({"--size", size});
        EXPECT_FALSE(result.commandLine) << size;
        EXPECT_NE(result.error.find("--size: expected WIDTHxHEIGHT"), std::string::npos)
            << size << ": " << result.error;
    }
    EXPECT_NE(Parse({"--screenshot="}).error.find("--screenshot: expected a file name"),
              std::string::npos);
    EXPECT_NE(Parse({"--frame-times="}).error.find("--frame-times: expected a file name"),
              std::string::npos);
    EXPECT_NE(Parse({"--overlay=1"}).error.find("--overlay: takes no value"), std::string::npos);
}

// Counts what RunGame asks of it; each frame steps the runtime as the real window does.
struct FakeWindow final : app::GameWindow {
    // Kept outside the window because RunGame is handed the window itself; the counts must still
    // be readable once it is gone.
    struct Calls {
        int opens = 0, frames = 0, finishes = 0;
        // Starts true so that a test expecting false passes only if Open ran and found no active
        // scene.
        bool sceneLoadedAtOpen = true;
    };
    Calls& calls;
    bool openWorks = true;
    // Frame compares this with the frames counted so far. That count starts at 0 and only grows,
    // so it can't meet -1.
    int framesUntilClosed = -1;  // -1: never closed
    bool finishWorks = true;

    explicit FakeWindow(Calls& c) : calls(c) {}
    bool Open(engine::Runtime& runtime, std::ostream&) override {
        ++calls.opens;
        calls.sceneLoadedAtOpen = !runtime.activeSceneName().empty();
        return openWorks;
    }
    // The check comes before the count and the step. With framesUntilClosed = 1 the first call
    // counts and steps, and the second returns false with frames still 1.
    bool Frame(engine::Runtime& runtime) override {
        if (calls.frames == framesUntilClosed)
            return false;
        ++calls.frames;
        runtime.Step();
        return true;
    }
    bool Finish(engine::Runtime&, std::ostream&) override {
        ++calls.finishes;
        return finishWorks;
    }
};

// A run that ends by itself: three frames of the fixtures' Empty scene. Tests copy the line and
// change only what they need.
app::CommandLine FixtureLine() {
    app::CommandLine line;
    line.contentDir = std::filesystem::path(SUGARDUEL_TEST_FIXTURES) / "app" / "content";
    line.dataDir = std::filesystem::temp_directory_path() / "sugarduel-game-window-test";
    line.scene = "Empty";
    line.frames = 3;
    return line;
}

struct WindowRun {
    int exitCode;
    FakeWindow::Calls calls;
};

// setUp is a plain function pointer, so only lambdas without captures fit. It runs inside the
// factory, before RunGame gets the window and can open it.
WindowRun RunWith(const app::CommandLine& line, void (*setUp)(FakeWindow&)) {
    // Declared ahead of the factory, as both the lambda and the window hold references into it. It
    // must outlive the RunGame call.
    WindowRun run{0, {}};
    std::ostringstream out;
    run.exitCode = app::RunGame(line, out, [&](const app::CommandLine&) {
        auto window = std::make_unique<FakeWindow>(run.calls);
        setUp(*window);
        return window;
    });
    return run;
}

TEST(RunGameWindow, OpensBeforeTheFirstSceneRunsEachFrameAndFinishesOnce) {
    const WindowRun run = RunWith(FixtureLine(), [](FakeWindow&) {});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.calls.opens, 1);
    EXPECT_FALSE(run.calls.sceneLoadedAtOpen);
    EXPECT_EQ(run.calls.frames, 3);
    EXPECT_EQ(run.calls.finishes, 1);
}

TEST(RunGameWindow, EndsAsThePlayerClosesItOrWhenItFails) {
    // The limit is three frames, but the second Frame call returns false after one was counted.
    // Closing early is a normal end: the exit code is 0 and Finish is still called.
    const WindowRun closed = RunWith(FixtureLine(), [](FakeWindow& w) { w.framesUntilClosed = 1; });
    EXPECT_EQ(closed.exitCode, 0);
    EXPECT_EQ(closed.calls.frames, 1);
    EXPECT_EQ(closed.calls.finishes, 1);

    // An Open that fails ends the run with 1 before a frame is asked for.
    const WindowRun noDisplay = RunWith(FixtureLine(), [](FakeWindow& w) { w.openWorks = false; });
    EXPECT_EQ(noDisplay.exitCode, 1);
    EXPECT_EQ(noDisplay.calls.frames, 0);

    // All frames may have run well, yet a false from Finish alone turns the exit code to 1.
    const WindowRun noPicture =
        RunWith(FixtureLine(), [](FakeWindow& w) { w.finishWorks = false; });
    EXPECT_EQ(noPicture.exitCode, 1);
}

TEST(RunGameWindow, HeadlessRunsMakeNoWindow) {
    auto line = FixtureLine();
    line.headless = true;
    const WindowRun run = RunWith(line, [](FakeWindow&) {});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.calls.opens, 0);
}

TEST(RunGameWindow, WholeMatchRunsMakeNoWindow) {
    auto line = FixtureLine();
    // FixtureLine sets a limit of three frames; it is cleared so that the match count alone sets
    // the length of the run.
    line.frames.reset();
    line.matches = 1;
    const WindowRun run = RunWith(line, [](FakeWindow&) {});
    EXPECT_EQ(run.calls.opens, 0);
}

}  // namespace
