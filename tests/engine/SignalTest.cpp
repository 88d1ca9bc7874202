// A signal's listeners run inside the emit, in the order they were added; one that throws is
// logged and the rest still run; one added or forgotten during an emit counts from the next;
// one whose owner is destroyed is never called again. Run values are made on first use, kept
// across scene loads, and every run has its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Signal.h"
#include "tests/engine/TestHarness.h"

namespace {

using enginetest::EngineTest;

class SignalTest : public EngineTest {
  protected:
    void SetUp() override { BootEmpty(); }

    engine::Signal<std::string, int> said;
    std::vector<std::string> heard;
};

TEST_F(SignalTest, ListenersRunAtOnceInTheOrderAddedWithTheEmittedValues) {
    said.Listen(
        [&](const std::string& word, int n) { heard.push_back("a " + word + std::to_string(n)); });
    said.Listen(
        [&](const std::string& word, int n) { heard.push_back("b " + word + std::to_string(n)); });
    said.Emit("x", 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a x1", "b x1"}));
    said.Emit("y", 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a x1", "b x1", "a y2", "b y2"}));
}

TEST_F(SignalTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    said.Listen([&](const std::string&, int) { heard.push_back("first"); });
    said.Listen(
        [&](const std::string&, int) { throw engine::MissingReference("the hat is gone"); });
    said.Listen([&](const std::string&, int) { heard.push_back("third"); });
    said.Emit("x", 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(ErrorsContaining("the hat is gone"), 1u) << ErrorText();
}

TEST_F(SignalTest, WhatAnEmitAddsOrForgetsCountsFromTheNextEmit) {
    engine::Signal<std::string, int>::ListenerId second = 0;
    said.Listen([&](const std::string&, int) {
        heard.push_back("first");
        if (heard.size() == 1) {
            said.Forget(second);
            said.Listen([&](const std::string&, int) { heard.push_back("added"); });
        }
    });
    second = said.Listen([&](const std::string&, int) { heard.push_back("second"); });
    said.Emit("x", 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    said.Emit("x", 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "first", "added"}));
    EXPECT_FALSE(said.Forget(second)) << "forgotten already";
}

TEST_F(SignalTest, AnOwnersListenerHearsUntilTheOwnerIsDestroyedThenNever) {
    engine::GameObject& owner = Spawn("Owner");
    said.Listen(owner, [&](const std::string&, int) { heard.push_back("owned"); });
    said.Listen([&](const std::string&, int) { heard.push_back("run"); });
    said.Emit("x", 1);
    engine::Destroy(owner);
    said.Emit("x", 1);  // destroyed at the end of the frame: still there now
    runtime.Step();
    said.Emit("x", 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"owned", "run", "owned", "run", "run"}));
    EXPECT_EQ(said.listenerCount(), 1u);
}

struct Tally {
    int count = 0;
};

TEST_F(SignalTest, ARunValueIsMadeOnFirstUseKeptAcrossSceneLoadsAndEachRunHasItsOwn) {
    EXPECT_EQ(runtime.values().Find<Tally>(), nullptr);
    engine::RunValue<Tally>().count = 3;
    runtime.RequestSceneLoad("Empty");
    runtime.Step();
    ASSERT_NE(runtime.values().Find<Tally>(), nullptr);
    EXPECT_EQ(runtime.values().Find<Tally>()->count, 3);
    {
        engine::Runtime other(enginetest::FixtureOptions());
        EXPECT_EQ(other.values().Find<Tally>(), nullptr);
        EXPECT_EQ(engine::RunValue<Tally>().count, 0) << "the current run is the newer one";
    }
    EXPECT_EQ(engine::RunValue<Tally>().count, 3);
}

}  // namespace
