// The host bridge: every query and action in test mode, off the device and on the device
// (against a fake host activity), and the host's callbacks arriving as messages.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "game/DebugKeys.h"
#include "game/GameTypes.h"
#include "game/channel/Constant.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

using engine::HostValue;

// Boots each test from small fixture scenes, whose authored values the expectations below rely on.
// BridgeWorld starts a scene with a FakeHost installed, puts the bridge in one of three modes and
// clears the log. A test then calls the bridge, or posts a message as the host would, and compares
// what came back with the log lines, the recorded host calls and the bridge's fields.
// Constant::instance is shared static state, so worlds are built one after another.
engine::RuntimeOptions Options() {
    return testsupport::QuietOptions(SUGARDUEL_TEST_FIXTURES "/game/channel/content", 1);
}

// Records each call by method and arguments; answers queries from a table.
class FakeHost : public engine::HostActivity {
  public:
    struct Record {
        std::string method;
        std::vector<HostValue> arguments;
        // Lets EXPECT_EQ compare whole call lists, so a wrong method, argument, count or order
        // fails the test.
        bool operator==(const Record&) const = default;
    };

    // The call is recorded even when the table has no answer for it, in which case an empty
    // HostValue goes back. No reward or order callback is started from here; tests send those as
    // messages.
    HostValue Call(std::string_view method, const std::vector<HostValue>& arguments,
                   engine::HostResult) override {
        calls.push_back({std::string(method), arguments});
        const auto answer = answers.find(std::string(method));
        return answer == answers.end() ? HostValue{} : answer->second;
    }

    std::vector<Record> calls;
    // Keyed by method name. An entry is not used up, so repeated queries get the same answer.
    std::map<std::string, HostValue> answers;
};

// Test sets isTest with the device platform on, OffDevice clears both, and Device clears isTest
// with the platform on. Test and OffDevice must both leave the host uncalled, for different
// reasons.
enum class Mode { Test, OffDevice, Device };

const char* Name(Mode mode) {
    switch (mode) {
        case Mode::Test:
            return "test mode";
        case Mode::OffDevice:
            return "off the device";
        case Mode::Device:
            return "on the device";
    }
    // No enumerator gets here; it gives the function a result on the path after the switch.
    return "";
}

// A scene with the bridge and the callback receiver, a fake host installed, in one mode.
class BridgeWorld {
  public:
    // The types and the host must be in place before Boot creates the scene's objects. The mode is
    // applied only after the first frame, so start-up itself runs with the authored isTest.
    explicit BridgeWorld(Mode mode, const char* scene = "Authored") {
        game::RegisterGameTypes(runtime);
        runtime.SetHost(host);
        EXPECT_TRUE(runtime.Boot(scene));
        runtime.Step();
        // Has to be read before the next line overwrites it, as it is the only trace of what the
        // scene authored.
        authoredIsTest = bridge().isTest;
        bridge().isTest = mode == Mode::Test;
        // Test mode holds even on the device.
        runtime.SetDevicePlatform(mode != Mode::OffDevice);
        // Drops the start-up lines, so tests can compare the whole log with just what their own
        // calls wrote.
        runtime.log().Clear();
    }

    // Looks the bridge up on each call, so after a scene load it gives the new scene's bridge. A
    // reference kept from before the load must not be used.
    Constant& bridge() { return *Constant::instance; }
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const auto& line : runtime.log().Lines())
            lines.push_back(line.text);
        return lines;
    }
    // Addresses the object named HostNode and runs one frame, so a test can check the effect right
    // after this returns.
    void Message(const char* method, const char* argument = "") {
        runtime.PostHostMessage({"HostNode", method, argument});
        runtime.Step();
    }

    // Declared before the runtime, so it exists when the constructor installs it and this
    // reference is released only after the runtime is destroyed.
    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
    engine::Runtime runtime{Options()};
    bool authoredIsTest = false;
};

TEST(HostBridge, ConstructorDefaultsAndAuthoredValues) {
    {
        // The inner block ends this world before the authored one is built, because both publish
        // their bridge through Constant::instance.
        BridgeWorld world(Mode::Test, "Defaults");
        const Constant& c = world.bridge();
        EXPECT_TRUE(world.authoredIsTest);
        EXPECT_EQ(c.nStatus, 0);
        EXPECT_TRUE(c.bAdProj);
        EXPECT_TRUE(c.bReward);
        EXPECT_FALSE(c.bOrder);
        EXPECT_EQ(c.nPlan, 0);
        EXPECT_EQ(c.sChannel, "xiaomi");
        EXPECT_EQ(c.nAge, 8);
        EXPECT_TRUE(c.rewardEvent);
        EXPECT_TRUE(c.orderEvent);
        EXPECT_EQ(c.copyrightHolder, "");
        EXPECT_EQ(c.gameObject().name(), "Bridge");
    }
    BridgeWorld authored(Mode::Device);
    // Device mode has already cleared isTest on the bridge, so checking the bridge itself would
    // prove nothing about the scene.
    EXPECT_FALSE(authored.authoredIsTest);
    EXPECT_EQ(authored.bridge().sChannel, "vivo");
    EXPECT_EQ(authored.bridge().customerServiceContact, "kefu@example.com");
}

TEST(HostBridge, CreationLogsAndASecondBridgeIsNotTheOneCallersReach) {
    BridgeWorld world(Mode::Test, "Defaults");
    const auto second = engine::Instantiate("SecondBridge")->GetComponent<Constant>();
    // The first bridge's line was cleared with the start-up log, so this one comes from the second
    // bridge.
    EXPECT_EQ(world.Lines(), std::vector<std::string>{"Constant Start"});
    EXPECT_EQ(Constant::instance->sChannel, "xiaomi");
    // It still works as a component of its own.
    EXPECT_TRUE(second->rewardEvent);
    int rewarded = 0;
    // No host message follows, so the callback must run within openVideo itself.
    second->openVideo([&] { ++rewarded; });
    EXPECT_EQ(rewarded, 1);
}

TEST(HostBridge, QueriesInEachMode) {
    // Take getStatus: the scene authors 4 and the host would answer 3. Test mode returns 0, off
    // the device 4, on the device 3, yet the first logged line is getStatus4 in all three modes.
    const struct {
        const char* name;
        std::function<HostValue(Constant&)> ask;
        HostValue hostAnswer;
        std::function<HostValue(const Constant&)> field;  // monostate: the query keeps nothing
        const char* firstLine;  // what each mode logs first: the authored value held before
        HostValue testValue;
        HostValue authoredValue;
        const char* lineAfterDeviceAnswer;
    } cases[] = {
        {"getStatus", [](Constant& c) { return HostValue(c.getStatus()); }, 3,
         [](const Constant& c) { return HostValue(c.nStatus); }, "getStatus4", 0, 4, "getStatus3"},
        {"getAdProj", [](Constant& c) { return HostValue(c.getAdProj()); }, false,
         [](const Constant& c) { return HostValue(c.bAdProj); }, "getAdProjTrue", false, true,
         "getAdProjFalse"},
        {"getReward", [](Constant& c) { return HostValue(c.getReward()); }, false,
         [](const Constant& c) { return HostValue(c.bReward); }, "getReward：True", false, true,
         "getReward：False"},
        {"getOrder", [](Constant& c) { return HostValue(c.getOrder()); }, false,
         [](const Constant& c) { return HostValue(c.bOrder); }, "getOrder：True", false, true,
         "getOrder：False"},
        {"getAge", [](Constant& c) { return HostValue(c.getAge()); }, 16,
         [](const Constant& c) { return HostValue(c.nAge); }, "getAge：12", 18, 12, "getAge：16"},
        {"getPlan", [](Constant& c) { return HostValue(c.getPlan()); }, 2,
         [](const Constant& c) { return HostValue(c.nPlan); }, "getPlan6", 0, 6, "getPlan2"},
        {"getRuanZhu", [](Constant& c) { return HostValue(c.getRuanZhu()); },
         std::string("某某科技"), [](const Constant&) { return HostValue(); }, "getRuanZhu",
         std::string(""), std::string("糖果工作室"), "getRuanZhu"},
    };
    for (const Mode mode : {Mode::Test, Mode::OffDevice, Mode::Device}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(Name(mode)) + ": " + c.name);
            // A new world for each pair of mode and query, 21 in all, keeps an answer stored by
            // one case out of the next.
            BridgeWorld world(mode);
            // The answer is set even in the modes that must not ask, and it differs from their
            // expected values, so a stray host call would show.
            world.host->answers[c.name] = c.hostAnswer;
            // Taken before the first query, because on the device that query overwrites the field.
            const HostValue before = c.field(world.bridge());

            const HostValue first = c.ask(world.bridge());
            // The second query shows what the first left behind: on the device its log line holds
            // the stored answer, elsewhere nothing has changed.
            const HostValue second = c.ask(world.bridge());

            if (mode == Mode::Device) {
                EXPECT_EQ(first, c.hostAnswer);
                EXPECT_EQ(second, c.hostAnswer);
                // The host is asked each time; the stored field does not serve as a cache.
                EXPECT_EQ(world.host->calls,
                          (std::vector<FakeHost::Record>{{c.name, {}}, {c.name, {}}}));
                // The line shows the value held before the call.
                EXPECT_EQ(world.Lines(),
                          (std::vector<std::string>{c.firstLine, c.lineAfterDeviceAnswer}));
                // getRuanZhu stores nothing, so there is no field to compare with the host's
                // answer.
                if (!std::holds_alternative<std::monostate>(before)) {
                    EXPECT_EQ(c.field(world.bridge()), c.hostAnswer);
                }
            } else {
                // In test mode the answer and the log differ: getAge returns 18 while its line
                // still says 12.
                EXPECT_EQ(first, mode == Mode::Test ? c.testValue : c.authoredValue);
                EXPECT_EQ(second, first);
                EXPECT_TRUE(world.host->calls.empty());
                EXPECT_EQ(world.Lines(), (std::vector<std::string>{c.firstLine, c.firstLine}));
                // A fixed test value must not leak into the field, or it would remain after test
                // mode is switched off.
                EXPECT_EQ(c.field(world.bridge()), before);
            }
        }
    }
}

// Unlike the other queries, the channel's line names the channel the game goes on with, never a
// stored name that test mode does not use.
TEST(HostBridge, TheChannelLineNamesTheChannelInUse) {
    const struct {
        Mode mode;
        const char* answer;
    } cases[] = {{Mode::Test, "none"}, {Mode::OffDevice, "vivo"}, {Mode::Device, "oppo"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.mode));
        BridgeWorld world(c.mode);  // the authored channel is "vivo"
        world.host->answers["getChannel"] = std::string("oppo");
        EXPECT_EQ(world.bridge().getChannel(), c.answer);
        // On the device the first line already says oppo, where getStatus would have logged the
        // old value first; two equal lines prove the difference.
        EXPECT_EQ(world.bridge().getChannel(), c.answer);
        const std::string line = std::string("getChannel：") + c.answer;
        EXPECT_EQ(world.Lines(), (std::vector<std::string>{line, line}));
        // Test mode answers "none" but leaves the authored name in the field; only a host answer
        // replaces it.
        EXPECT_EQ(world.bridge().sChannel, c.mode == Mode::Device ? "oppo" : "vivo");
    }
}

TEST(HostBridge, OffTheDeviceTheConstructorValuesAnswer) {
    // This scene authors isTest as true and the mode clears it, so getAge gives the constructor's
    // 8 and not the 18 of test mode.
    BridgeWorld world(Mode::OffDevice, "Defaults");
    EXPECT_EQ(world.bridge().getChannel(), "xiaomi");
    EXPECT_EQ(world.bridge().getAge(), 8);
    EXPECT_EQ(world.bridge().getRuanZhu(), "");
    EXPECT_TRUE(world.host->calls.empty());
}

TEST(HostBridge, ActionsInEachMode) {
    using Calls = std::vector<FakeHost::Record>;
    using Lines = std::vector<std::string>;
    // The expectations are split because some actions, such as showTip and clickKF, log nothing in
    // test mode but do log in the other two. Host calls are expected on the device alone.
    const struct {
        const char* name;
        std::function<void(Constant&, int&)> act;  // the int counts callback runs
        Lines firstLines, lines;                   // test mode; off and on the device
        Calls deviceCalls;
        int callbacksOffDevice;  // in test mode too
    } cases[] = {
        {"openVideo",
         [](Constant& c, int& n) { c.openVideo([&n] { ++n; }); },
         {"openVideo"},
         {"openVideo"},
         {{"openVideo", {}}},
         1},
        {"pay",
         [](Constant& c, int& n) { c.pay(7, [&n] { ++n; }); },
         {"pay7"},
         {"pay7"},
         {{"pay", {7}}},
         1},
        {"changeState",
         [](Constant& c, int&) { c.changeState(2); },
         {"changeState2"},
         {"changeState2"},
         {{"changeState", {2}}},
         0},
        {"showTip",
         [](Constant& c, int&) { c.showTip("甜腻值已满，无需增加"); },
         {},
         {"showTip：甜腻值已满，无需增加"},
         {{"showTip", {std::string("甜腻值已满，无需增加")}}},
         0},
        {"moreGame",
         [](Constant& c, int&) { c.moreGame(); },
         {"moreGame"},
         {"moreGame"},
         {{"moreGame", {}}},
         0},
        {"clickYS", [](Constant& c, int&) { c.clickYS(); }, {}, {"clickYS"}, {{"clickYS", {}}}, 0},
        {"clickKF",
         [](Constant& c, int&) { c.clickKF(); },
         {},
         {"clickKF"},
         {{"openDialog", {std::string("客服邮箱"), std::string("kefu@example.com")}}},
         0},
        {"exit", [](Constant& c, int&) { c.exit(); }, {"exit"}, {"exit"}, {{"exit", {}}}, 0},
        {"wuchu", [](Constant& c, int&) { c.wuchu(); }, {}, {"wuchu"}, {{"wuchu", {}}}, 0},
        {"native icon",
         [](Constant& c, int&) {
             // Neither call may log or reach the host in any mode, so this row's expectations are
             // all empty.
             c.openNativeIcon();
             c.closeNativeIcon();
         },
         {},
         {},
         {},
         0},
    };
    for (const Mode mode : {Mode::Test, Mode::OffDevice, Mode::Device}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(Name(mode)) + ": " + c.name);
            BridgeWorld world(mode);
            int callbacks = 0;

            c.act(world.bridge(), callbacks);

            EXPECT_EQ(world.Lines(), mode == Mode::Test ? c.firstLines : c.lines);
            // The whole list is compared, so an action that calls the host under another name is
            // pinned too: clickKF must arrive as openDialog with the authored contact.
            EXPECT_EQ(world.host->calls, mode == Mode::Device ? c.deviceCalls : Calls{});
            // On the device the callbacks wait for a host message, and none is sent here, so the
            // count stays 0. In the other modes openVideo and pay run theirs at once.
            EXPECT_EQ(callbacks, mode == Mode::Device ? 0 : c.callbacksOffDevice);
            // Only on the device the host closes the game; anywhere else the game quits itself.
            EXPECT_EQ(world.runtime.quitRequested(),
                      mode != Mode::Device && std::string(c.name) == "exit");
        }
    }
}

// A granted video is rewarded once: a second "RewardSuccess" (a retry, a double tap in the
// host's own dialog), or one with no video asked for, is told and grants nothing.
TEST(HostBridge, AVideoIsRewardedOnceAndAStrayRewardSuccessIsIgnored) {
    // Count is given the full text, so this must match the bridge's warning exactly.
    const char* const kIgnored = "RewardSuccess：没有等待发放的视频奖励，已忽略";
    for (const Mode mode : {Mode::Test, Mode::OffDevice, Mode::Device}) {
        SCOPED_TRACE(Name(mode));
        BridgeWorld world(mode);
        int first = 0, second = 0;
        world.Message("RewardSuccess");  // nothing asked for yet
        EXPECT_EQ(world.runtime.log().Count(engine::LogLevel::Warning, kIgnored), 1u);

        world.bridge().openVideo([&] { ++first; });
        // Off the device and in test mode openVideo has already granted the reward, so only the
        // device needs the host's message. Either way nothing is pending afterwards.
        if (mode == Mode::Device)
            world.Message("RewardSuccess");
        world.Message("RewardSuccess");  // again: nothing pending any more
        EXPECT_EQ(first, 1);
        // One warning from before the video and one from the repeated message; the granted message
        // adds none.
        EXPECT_EQ(world.runtime.log().Count(engine::LogLevel::Warning, kIgnored), 2u);

        world.bridge().openVideo([&] { ++second; });
        if (mode == Mode::Device)
            world.Message("RewardSuccess");
        // Still 1 after the second grant, so the first video's callback was dropped and did not
        // run again.
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 1);
        // Two videos have been asked for, yet a single listener remains: listeners must not pile
        // up with each request.
        EXPECT_EQ(world.bridge().rewardEvent->runtimeListenerCount(), 1u);
        EXPECT_FALSE(world.bridge().RewardPending());
    }
}

TEST(HostBridge, EachBuySuccessRunsTheLatestOrderCallbackOnce) {
    BridgeWorld world(Mode::Device);
    int first = 0, second = 0;
    world.bridge().pay(0, [&] { ++first; });
    // Asked for before the first order succeeds, so this callback replaces the first, which then
    // never runs.
    world.bridge().pay(0, [&] { ++second; });
    world.Message("buySuccess");
    // The first message used up the pending order. This one is still logged as received, then
    // warned about, which gives two info lines and one warning.
    world.Message("buySuccess");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(world.runtime.log().Count(engine::LogLevel::Info, "buySuccess"), 2u);
    EXPECT_EQ(world.runtime.log().Count(engine::LogLevel::Warning,
                                        "buySuccess：没有等待完成的订单，已忽略"),
              1u);
    EXPECT_EQ(world.bridge().orderEvent->runtimeListenerCount(), 1u);
}

TEST(HostBridge, ARedeliveredOrderIsRecordedInTheSettings) {
    BridgeWorld world(Mode::Device);
    // The settings key is the message name followed directly by its argument, and the value 1
    // marks the order as recorded.
    world.Message("budan", "20240517");
    EXPECT_TRUE(world.runtime.log().Contains(engine::LogLevel::Info, "budan20240517"));
    EXPECT_EQ(engine::Settings().GetInt("budan20240517"), 1);
    EXPECT_EQ(engine::Settings().GetString("budan20240517", "x"), "x");  // an integer entry
}

// A testing aid: in the game players get, the key erases nothing (the order records included).
TEST(HostBridge, TheDeleteKeyErasesEverySettingOnlyWhereTheTestingKeysAreAllowed) {
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "testing keys allowed" : "the players' game");
        BridgeWorld world(Mode::Device);
        if (allowed)
            game::AllowDebugKeys(world.runtime);
        engine::Settings().SetString("lang", "en");
        engine::Settings().SetInt("budan3", 1);
        // Frames without the key must leave the settings alone, so the erasure checked below can
        // come only from the key press.
        world.runtime.RunFrames(3);
        EXPECT_TRUE(engine::Settings().HasKey("lang"));

        world.runtime.FindService<engine::InputService>()->PressKey(engine::Key::Delete);
        // The key press takes effect in this frame, so the settings can be checked right after it.
        world.runtime.Step();

        // With testing keys allowed the entry must be gone, so HasKey is expected to be the
        // opposite of allowed.
        EXPECT_EQ(engine::Settings().HasKey("lang"), !allowed);
        EXPECT_EQ(engine::Settings().HasKey("budan3"), !allowed);
    }
}

TEST(HostBridge, TheReceiverSurvivesSceneLoadsAndReachesTheNextScenesBridge) {
    BridgeWorld world(Mode::Device);
    engine::SceneManager::LoadScene("Title");
    // The scene change is complete after this frame; the checks below depend on it.
    world.runtime.Step();
    ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "Title");
    // The receiver must still be a root object here, because Message addresses it by this name.
    ASSERT_NE(world.runtime.world().FindRoot("HostNode"), nullptr);
    // The old bridge went with its scene, so the new one registered.
    EXPECT_EQ(Constant::instance->sChannel, "hw");

    int rewarded = 0;
    // BridgeWorld set isTest on the first scene's bridge only, so this one runs with the value its
    // own scene authored.
    Constant::instance->openVideo([&] { ++rewarded; });
    world.Message("RewardSuccess");
    EXPECT_EQ(rewarded, 1);
}

TEST(HostBridge, AuthoredControlsReachTheActionsByName) {
    BridgeWorld world(Mode::OffDevice);
    // The method is chosen by its name as a string, as authored controls do it, so renaming a
    // bridge method breaks them without a compile error. The log check below proves that the
    // methods ran and that the text argument arrived.
    EXPECT_TRUE(world.bridge().InvokeHook("moreGame"));
    EXPECT_TRUE(world.bridge().InvokeHook("showTip", "你好"));
    EXPECT_EQ(world.Lines(), (std::vector<std::string>{"moreGame", "showTip：你好"}));
}

}  // namespace
