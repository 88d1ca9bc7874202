// Host callbacks from the host's own threads: every message arrives once and in its sender's
// order, the inbox stays bounded, and the runtime delivers what a host hands over on the next
// frame's game thread.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/HostInbox.h"
#include "tests/engine/TestHarness.h"

namespace {

using engine::HostInbox;
using engine::HostMessage;

// Eight threads post 30 messages each. How the threads interleave is left open, so the test checks
// order within each sender and never across senders. The total of 240 stays under the capacity of
// 256, so a lost message can't be explained by a full inbox.
TEST(HostInbox, MessagesFromManyThreadsEachArriveOnceInTheirSendersOrder) {
    HostInbox inbox;
    constexpr int kThreads = 8, kEach = 30;  // 240: within the capacity
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        // The number t is copied because the loop changes it while the thread runs. The inbox is
        // shared by reference, which is sound because every thread is joined before it goes out of
        // scope.
        senders.emplace_back([&inbox, t] {
            for (int i = 0; i < kEach; ++i)
                inbox.Post({"HostNode", "budan", std::to_string(t) + ":" + std::to_string(i)});
        });
    }
    for (auto& sender : senders)
        sender.join();

    // Draining after the joins means one call must return everything; a drain alongside the
    // senders could catch only part of it.
    const HostInbox::Taken taken = inbox.TakeAll();

    EXPECT_TRUE(taken.problems.empty());
    ASSERT_EQ(taken.messages.size(), static_cast<std::size_t>(kThreads * kEach));
    // A missing key starts at 0, which is each sender's first number. A repeated, skipped or
    // swapped message breaks the count: after "3:0", sender 3 must show "3:1".
    std::map<int, int> next;  // per sender, the number it must send next
    for (const HostMessage& m : taken.messages) {
        const auto colon = m.argument.find(':');
        const int sender = std::stoi(m.argument.substr(0, colon));
        EXPECT_EQ(std::stoi(m.argument.substr(colon + 1)), next[sender]++);
    }
    EXPECT_TRUE(inbox.TakeAll().messages.empty());
}

TEST(HostInbox, WhatItTurnsAwayIsToldOncePerDrain) {
    // One byte over the limit, 1025 against 1024, so the cases probe the boundary itself.
    const std::string longField(HostInbox::kMaxFieldBytes + 1, 'x');
    // Each case sends its messages, then its refusals, and states how many messages survive and
    // the exact problem lines. In the first, 259 are posted, 256 are kept and 3 are reported as
    // dropped.
    const struct {
        const char* name;
        std::vector<HostMessage> sent;
        std::vector<const char*> refusals;
        std::size_t kept;
        std::vector<std::string> problems;
    } cases[] = {
        {"a full inbox",
         std::vector<HostMessage>(HostInbox::kCapacity + 3, {"HostNode", "RewardSuccess", ""}),
         {},
         HostInbox::kCapacity,
         {"host messages dropped: 3 arrived while 256 were waiting, the first: RewardSuccess"}},
        {"an oversized argument, then a good message",
         {{"HostNode", "budan", longField}, {"HostNode", "budan", "42"}},
         {},
         1,
         {"host messages refused: 1, the first: budan: a field over 1024 bytes"}},
        {"an oversized method name",
         {{"HostNode", longField, ""}},
         {},
         0,
         {"host messages refused: 1, the first: a method name of 1025 bytes: a field over 1024 "
          "bytes"}},
        {"refusals from the reader",
         {},
         {"a message without a method", "RewardSuccess without an object name"},
         0,
         {"host messages refused: 2, the first: a message without a method"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new inbox for each case keeps the counts and the remembered first problem from
        // carrying over.
        HostInbox inbox;
        for (const auto& message : c.sent)
            inbox.Post(message);
        for (const char* why : c.refusals)
            inbox.Refuse(why);

        const HostInbox::Taken taken = inbox.TakeAll();
        EXPECT_EQ(taken.messages.size(), c.kept);
        // Several faults of one kind make a single line with a count and the first example. An
        // oversized method name is described by its length and not quoted, which keeps the line
        // short.
        EXPECT_EQ(taken.problems, c.problems);

        // The first drain must also reset the problem counts, or the same report would come back
        // with every later drain.
        const HostInbox::Taken next = inbox.TakeAll();
        EXPECT_TRUE(next.messages.empty());
        EXPECT_TRUE(next.problems.empty());
    }
}

// A host whose callbacks come from a thread of its own, through an inbox.
class ThreadedHost : public engine::HostActivity {
  public:
    engine::HostValue Call(std::string_view, const std::vector<engine::HostValue>&,
                           engine::HostResult) override {
        return {};
    }
    // Hands over only the messages; the problem lines of the same drain are discarded here, so
    // this host doesn't report them.
    std::vector<HostMessage> TakeMessages() override { return inbox.TakeAll().messages; }
    HostInbox inbox;
};

class Receiver : public engine::Component {
  public:
    void RegisterHooks(engine::HookTable& hooks) override {
        // The frame number goes into the logged line, so the test can tell in which frame the hook
        // ran.
        hooks.Add("Ping", engine::HookTable::Hook([](const std::string& argument) {
                      engine::Log::Info("Ping " + argument + " " +
                                        std::to_string(engine::Time::frameCount()));
                  }));
    }
};

class HostCallbacks : public enginetest::EngineTest {};

TEST_F(HostCallbacks, AHostsCallbacksAreDeliveredOnTheNextFrameAfterThePostedOnes) {
    RegisterComponent<Receiver>("Receiver");
    BootEmpty();
    SpawnWith<Receiver>("HostNode");
    auto host = std::make_shared<ThreadedHost>();
    runtime.SetHost(host);
    // One frame runs with the host attached and nothing waiting, so the frame number read next is
    // that of the last finished frame.
    runtime.Step();
    const auto frame = engine::Time::frameCount();

    // The join guarantees that the host's message is waiting before the other is posted. Arrival
    // order would therefore put it first, yet it must be delivered second.
    std::thread([&] { host->inbox.Post({"HostNode", "Ping", "from the host"}); }).join();
    runtime.PostHostMessage({"HostNode", "Ping", "posted"});
    // Neither way of posting may call the hook at once; delivery waits for the next step.
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Info, "Ping"), 0u);
    runtime.Step();

    const std::string next = std::to_string(frame + 1);
    EXPECT_TRUE(runtime.log().Contains(engine::LogLevel::Info, "Ping posted " + next));
    EXPECT_TRUE(runtime.log().Contains(engine::LogLevel::Info, "Ping from the host " + next));
    // The two checks above hold in either order. Only the last line of the log shows that the
    // host's message came after the posted one.
    EXPECT_EQ(runtime.log().Lines().back().text, "Ping from the host " + next);
}

}  // namespace
