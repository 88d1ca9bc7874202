// The host bridge against a real Java runtime: the game's queries and actions reach a Java host
// object over JNI, its callbacks come back from Java threads, and every way a call can go wrong
// costs one error line while the game goes on with what it had.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/host/GameMessages.h"
#include "engine/host/JavaHostActivity.h"
#include "game/GameTypes.h"
#include "game/channel/Constant.h"
#include "tests/QuietRuntimeOptions.h"
#include "tests/host/TestJvm.h"

namespace {

using engine::HostValue;
using Lines = std::vector<std::string>;

// The authored scene's bridge, on the device, with a Java object of the class as its host.
class JavaWorld {
  public:
    // Boots the scene with the Java host already in place, then runs one frame before switching
    // the bridge to device behaviour. An error while booting fails the test right here, and the
    // log is then cleared so that a test sees only the lines its own calls write.
    explicit JavaWorld(const char* hostClass = "TestHost") {
        game::RegisterGameTypes(runtime);
        javaHost = javatest::NewObject(hostClass);
        runtime.SetHost(std::make_shared<engine::JavaHostActivity>(javatest::Vm(), javaHost));
        EXPECT_TRUE(runtime.Boot("Authored"));
        runtime.Step();
        bridge().isTest = false;
        runtime.SetDevicePlatform(true);
        EXPECT_EQ(Errors(), Lines{});
        runtime.log().Clear();
    }
    // The order matters: the Java threads are waited for while their host object still exists, the
    // runtime then gives up its host, and only after that is the global reference from NewObject
    // given back.
    ~JavaWorld() {
        // Whatever this test's host still sends must not reach the next test.
        if (isTestHost())
            javatest::CallVoid(javaHost, "awaitCallbacks");
        // The inbox is reached through a free function and not through the runtime, so its
        // messages would outlive this world. The ones taken here are thrown away without being
        // run.
        engine::javahost::GameMessageInbox().TakeAll();
        runtime.SetHost(nullptr);
        javatest::Env()->DeleteGlobalRef(javaHost);
    }

    // Dereferences the static instance unchecked, so it may be called only while a Constant
    // exists, which the constructor relies on right after the first frame.
    Constant& bridge() { return *Constant::instance; }
    // Lets the destructor call awaitCallbacks only on a host of the class that has it. The local
    // class reference is deleted by hand because this thread was not entered from Java, so no
    // return to Java would free it.
    bool isTestHost() const {
        JNIEnv* env = javatest::Env();
        jclass type = env->FindClass("sugarduel/test/TestHost");
        const bool is = env->IsInstanceOf(javaHost, type);
        env->DeleteLocalRef(type);
        return is;
    }
    // The calls the Java host saw, one a line.
    std::string JavaCalls() { return javatest::CallString(javaHost, "takeCalls"); }
    void AwaitCallbacks() { javatest::CallVoid(javaHost, "awaitCallbacks"); }

    // Copies the texts in log order, so the result stays good after the log is cleared. The level
    // must match exactly: a line of any other level shows in neither Infos nor Errors.
    Lines LinesAt(engine::LogLevel level) {
        Lines lines;
        for (const auto& line : runtime.log().Lines()) {
            if (line.level == level)
                lines.push_back(line.text);
        }
        return lines;
    }
    Lines Infos() { return LinesAt(engine::LogLevel::Info); }
    Lines Errors() { return LinesAt(engine::LogLevel::Error); }

    engine::Runtime runtime{
        testsupport::QuietOptions(SUGARDUEL_TEST_FIXTURES "/game/channel/content", 1)};
    jobject javaHost = nullptr;
};

// Each query is asked twice in a fresh world. The bridge writes its line before it stores the
// answer, so getAge first shows the authored 12 while already returning Java's 16, and the second
// call shows 16.
TEST(JavaHost, QueriesAskTheJavaHostAndKeepItsAnswers) {
    const struct {
        const char* name;
        std::function<HostValue(Constant&)> ask;
        std::function<HostValue(const Constant&)> field;  // monostate: the query keeps nothing
        HostValue javaAnswer;                             // TestHost's
        const char* lineBefore;                           // the authored value the first call shows
        const char* lineAfter;                            // the second call shows the host's answer
    } cases[] = {
        {"getStatus", [](Constant& c) { return HostValue(c.getStatus()); },
         [](const Constant& c) { return HostValue(c.nStatus); }, 3, "getStatus4", "getStatus3"},
        {"getAdProj", [](Constant& c) { return HostValue(c.getAdProj()); },
         [](const Constant& c) { return HostValue(c.bAdProj); }, false, "getAdProjTrue",
         "getAdProjFalse"},
        {"getReward", [](Constant& c) { return HostValue(c.getReward()); },
         [](const Constant& c) { return HostValue(c.bReward); }, false, "getReward：True",
         "getReward：False"},
        {"getOrder", [](Constant& c) { return HostValue(c.getOrder()); },
         [](const Constant& c) { return HostValue(c.bOrder); }, false, "getOrder：True",
         "getOrder：False"},
        {"getChannel", [](Constant& c) { return HostValue(c.getChannel()); },
         [](const Constant& c) { return HostValue(c.sChannel); }, std::string("oppo"),
         "getChannel：oppo", "getChannel：oppo"},  // the line names the channel in use
        {"getAge", [](Constant& c) { return HostValue(c.getAge()); },
         [](const Constant& c) { return HostValue(c.nAge); }, 16, "getAge：12", "getAge：16"},
        {"getPlan", [](Constant& c) { return HostValue(c.getPlan()); },
         [](const Constant& c) { return HostValue(c.nPlan); }, 2, "getPlan6", "getPlan2"},
        {"getRuanZhu", [](Constant& c) { return HostValue(c.getRuanZhu()); },
         [](const Constant&) { return HostValue(); }, std::string("某某科技"), "getRuanZhu",
         "getRuanZhu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JavaWorld world;

        EXPECT_EQ(c.ask(world.bridge()), c.javaAnswer);
        EXPECT_EQ(c.ask(world.bridge()), c.javaAnswer);

        // Two recorded calls prove that a kept answer does not stand in for asking: the second
        // query goes to Java again.
        EXPECT_EQ(world.JavaCalls(), std::string(c.name) + "\n" + c.name);
        EXPECT_EQ(world.Infos(), (Lines{c.lineBefore, c.lineAfter}));
        EXPECT_EQ(world.Errors(), Lines{});
        // Of these cases only getRuanZhu has no field to compare, which is also why its line is
        // the same both times.
        if (!std::holds_alternative<std::monostate>(c.field(world.bridge()))) {
            EXPECT_EQ(c.field(world.bridge()), c.javaAnswer);
        }
    }
}

// The log line and the Java record are checked apart because they spell a call differently: pay
// with 7 is logged as pay7 and recorded as pay 7, and clickKF reaches Java as openDialog with a
// text.
TEST(JavaHost, ActionsCallTheJavaHostWithTheirArguments) {
    const struct {
        const char* name;
        std::function<void(Constant&, int&)> act;  // the int counts callback runs
        const char* line;
        const char* javaCall;
    } cases[] = {
        {"openVideo", [](Constant& c, int& n) { c.openVideo([&n] { ++n; }); }, "openVideo",
         "openVideo"},
        {"pay", [](Constant& c, int& n) { c.pay(7, [&n] { ++n; }); }, "pay7", "pay 7"},
        {"changeState", [](Constant& c, int&) { c.changeState(2); }, "changeState2",
         "changeState 2"},
        // Past U+FFFF too: a Java string holds that as a surrogate pair.
        {"showTip", [](Constant& c, int&) { c.showTip("甜腻值已满，无需增加🍬"); },
         "showTip：甜腻值已满，无需增加🍬", "showTip 甜腻值已满，无需增加🍬"},
        {"moreGame", [](Constant& c, int&) { c.moreGame(); }, "moreGame", "moreGame"},
        {"clickYS", [](Constant& c, int&) { c.clickYS(); }, "clickYS", "clickYS"},
        {"clickKF", [](Constant& c, int&) { c.clickKF(); }, "clickKF",
         "openDialog 客服邮箱 kefu@example.com"},
        {"exit", [](Constant& c, int&) { c.exit(); }, "exit", "exit"},
        {"wuchu", [](Constant& c, int&) { c.wuchu(); }, "wuchu", "wuchu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JavaWorld world;
        // The lambdas for openVideo and pay hold a reference to this local, which dies before
        // world does. That works because no frame is stepped afterwards, and the world's
        // destructor discards pending answers instead of running them.
        int callbacks = 0;

        c.act(world.bridge(), callbacks);

        // The whole record is compared, so an extra or repeated call to Java fails as well as a
        // wrong one.
        EXPECT_EQ(world.JavaCalls(), c.javaCall);
        EXPECT_EQ(world.Infos(), Lines{c.line});
        EXPECT_EQ(world.Errors(), Lines{});
        EXPECT_EQ(callbacks, 0);  // the host answers later, if at all
        // Matters for the exit case: on the device the request goes to the Java host, and the
        // runtime's own quit flag stays off.
        EXPECT_FALSE(world.runtime.quitRequested());
    }
}

// Follows an answer across threads: Java sends it from its own thread, it waits in the inbox, and
// the next Step runs the callback on the thread that steps the game.
TEST(JavaHost, AVideoOrAnOrderIsAnsweredFromAJavaThreadOnTheGamesNextFrame) {
    const struct {
        const char* name;
        std::function<void(Constant&, std::function<void()>)> request;
        const char* message;
    } cases[] = {
        {"openVideo", [](Constant& c, std::function<void()> call) { c.openVideo(call); },
         "RewardSuccess"},
        {"pay", [](Constant& c, std::function<void()> call) { c.pay(0, call); }, "buySuccess"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JavaWorld world;
        // Gets one entry for each run, so it tells both how often the callback ran and on which
        // thread.
        std::vector<std::thread::id> ranOn;

        c.request(world.bridge(), [&] { ranOn.push_back(std::this_thread::get_id()); });
        world.AwaitCallbacks();  // the Java thread has sent its callback and ended
        // This check means something only after the wait above: the answer has already been sent,
        // and still nothing runs without a frame.
        EXPECT_TRUE(ranOn.empty());

        world.runtime.Step();

        EXPECT_EQ(ranOn, std::vector<std::thread::id>{std::this_thread::get_id()});
        EXPECT_EQ(world.runtime.log().Count(engine::LogLevel::Info, c.message), 1u);
        // A second frame shows that a callback is used up by its answer and does not run again.
        world.runtime.Step();
        EXPECT_EQ(ranOn.size(), 1u);
        EXPECT_EQ(world.Errors(), Lines{});
    }
}

TEST(JavaHost, CallbacksSentFromManyJavaThreadsAtOnceAllArrive) {
    JavaWorld world;
    // 8 threads with 25 messages each make 200, which fits in the inbox: the flood test below
    // sends 400 and loses 144, so 256 fit. Raising these numbers past that would make messages
    // drop and this test fail.
    constexpr int kThreads = 8, kEach = 25;
    javatest::CallVoid(world.javaHost, "sendFromThreads", kThreads, kEach, "budan");
    world.AwaitCallbacks();

    world.runtime.Step();

    // The messages are numbered from 0 to 199 and each sets a setting of its own, so a lost one is
    // named by its number. The count of log lines below catches one that arrives twice.
    for (int order = 0; order < kThreads * kEach; ++order)
        EXPECT_EQ(engine::Settings().GetInt("budan" + std::to_string(order)), 1) << order;
    EXPECT_EQ(world.runtime.log().CountContaining(engine::LogLevel::Info, "budan"),
              static_cast<std::size_t>(kThreads * kEach));
    EXPECT_EQ(world.Errors(), Lines{});
}

// Covers two kinds of failure. MismatchedHost has methods that are missing or have another
// signature, so the lookup fails; TestHost has the right methods but is told to throw or to answer
// null.
TEST(JavaHost, EachFailingCallWritesOneErrorLineAndTheGameGoesOnWithTheStoredField) {
    const struct {
        const char* name;
        const char* hostClass;
        const char* failIn;  // TestHost: the method made to throw
        bool nullStrings;
        std::function<HostValue(Constant&)> call;
        HostValue answer;  // the stored field; monostate for an action
        // Each fragment must occur in the one error line: the method's name, and then the JNI
        // signature that was looked for or what went wrong in Java.
        Lines errorFragments;
    } cases[] = {
        {"no such method",
         "MismatchedHost",
         "",
         false,
         [](Constant& c) { return HostValue(c.getPlan()); },
         6,
         {"getPlan", "()I"}},
        {"no such action",
         "MismatchedHost",
         "",
         false,
         [](Constant& c) {
             // An action returns nothing, so an empty HostValue stands in for its result and
             // compares equal to the empty answer of the case.
             c.wuchu();
             return HostValue();
         },
         {},
         {"wuchu", "()V"}},
        {"a result of another type",
         "MismatchedHost",
         "",
         false,
         [](Constant& c) { return HostValue(c.getAge()); },
         12,
         {"getAge", "()I"}},
        {"an argument of another type",
         "MismatchedHost",
         "",
         false,
         [](Constant& c) {
             // An order that never reached Java must not be answered, so running this callback is
             // itself a test failure.
             c.pay(7, [] { ADD_FAILURE() << "no order was made"; });
             return HostValue();
         },
         {},
         {"pay", "(I)V"}},
        {"an exception from a query",
         "TestHost",
         "getChannel",
         false,
         [](Constant& c) { return HostValue(c.getChannel()); },
         std::string("vivo"),
         {"getChannel", "java.lang.IllegalStateException: getChannel asked to fail"}},
        {"an exception from an action",
         "TestHost",
         "showTip",
         false,
         [](Constant& c) {
             c.showTip("你好");
             return HostValue();
         },
         {},
         {"showTip", "IllegalStateException"}},
        {"a null string",
         "TestHost",
         "",
         true,
         [](Constant& c) { return HostValue(c.getChannel()); },
         std::string("vivo"),
         {"getChannel", "null"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JavaWorld world(c.hostClass);
        // An empty failIn means that no method is told to throw; MismatchedHost needs no steering,
        // since its methods are wrong from the start.
        if (*c.failIn)
            javatest::CallVoid(world.javaHost, "failIn", c.failIn);
        if (c.nullStrings)
            javatest::CallVoid(world.javaHost, "answerNull");

        // Twice: the method is looked up once, yet every failed call is told.
        for (int round = 0; round < 2; ++round) {
            // Cleared in each round, so the single error line expected below belongs to this call
            // alone.
            world.runtime.log().Clear();
            // In the second round this also shows that the failure left the field alone: getPlan
            // gives the authored 6 both times.
            EXPECT_EQ(c.call(world.bridge()), c.answer);
            const Lines errors = world.Errors();
            // Stops the test on a wrong count, because errors[0] is read next.
            ASSERT_EQ(errors.size(), 1u);
            for (const auto& fragment : c.errorFragments)
                EXPECT_NE(errors[0].find(fragment), std::string::npos) << errors[0];
        }
        // A failed method lookup raises a Java exception just as a throwing method does. Most JNI
        // calls are not allowed while one is pending, so the bridge has to clear it before it
        // returns to the game.
        EXPECT_FALSE(javatest::Env()->ExceptionCheck());

        // Nothing is left pending in the Java runtime: a good call goes through.
        world.runtime.log().Clear();
        // The probe must be a method the case has not spoiled. MismatchedHost answers getChannel
        // properly, while some TestHost cases break getChannel and so ask getStatus.
        if (std::string(c.hostClass) == "MismatchedHost")
            EXPECT_EQ(world.bridge().getChannel(), "oppo");
        else
            EXPECT_EQ(world.bridge().getStatus(), 3);
        world.runtime.Step();
        EXPECT_EQ(world.Errors(), Lines{});
    }
}

// Sends one odd message per case straight from Java and steps a single frame. A refused message
// must leave one error line; an accepted one must leave none and set its setting to 1.
TEST(JavaHost, HostileCallbacksAreTurnedAwayWithAnErrorLineAndTheRestArrive) {
    using javatest::JavaString;
    // 2000 characters against the limit of 1024 that the error line names. The lambda below holds
    // a reference to this string, so it must outlive the table.
    const std::u16string longText(2000, u'x');
    const struct {
        const char* name;
        std::function<void()> send;
        const char* errorFragment;  // empty: arrives
        const char* settingKey;     // what a "budan" that arrives writes
    } cases[] = {
        {"no object name",
         [] { javatest::SendRaw(nullptr, JavaString(u"RewardSuccess"), JavaString(u"")); },
         "RewardSuccess without an object name", ""},
        {"no method", [] { javatest::SendRaw(JavaString(u"HostNode"), nullptr, JavaString(u"")); },
         "a message without a method", ""},
        {"an overlong argument",
         [&] {
             javatest::SendRaw(JavaString(u"HostNode"), JavaString(u"budan"), JavaString(longText));
         },
         "budan: an argument of more than 1024 characters", ""},
        {"a null argument, taken as empty",
         [] { javatest::SendRaw(JavaString(u"HostNode"), JavaString(u"budan"), nullptr); }, "",
         "budan"},
        {"an unpaired surrogate, replaced",
         [] {
             // D800 is the first half of a surrogate pair with no second half after it, so it
             // becomes U+FFFD, which is EF BF BD in UTF-8. The expected key is split into two
             // literals because the 8 would otherwise be read as part of the hex escape before it.
             javatest::SendRaw(JavaString(u"HostNode"), JavaString(u"budan"),
                               JavaString(std::u16string{u'7', char16_t{0xD800}, u'8'}));
         },
         "",
         "budan7\xEF\xBF\xBD"
         "8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JavaWorld world;
        c.send();
        world.runtime.Step();
        if (*c.errorFragment) {
            const Lines errors = world.Errors();
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.errorFragment), std::string::npos) << errors[0];
            // Tells something in the first case, the only one that sends RewardSuccess: a refused
            // message must not count as a reward.
            EXPECT_EQ(world.runtime.log().Count(engine::LogLevel::Info, "RewardSuccess"), 0u);
        } else {
            EXPECT_EQ(world.Errors(), Lines{});
            EXPECT_EQ(engine::Settings().GetInt(c.settingKey), 1);
        }
    }
}

TEST(JavaHost, AFloodOfCallbacksIsCutAtTheInboxAndToldInOneLine) {
    JavaWorld world;
    // 4 threads with 100 messages each make 400, and 400 less the 144 reported as dropped leaves
    // the capacity of 256. The numbers are exact because this thread steps no frame, and so
    // empties nothing, until all have been sent.
    javatest::CallVoid(world.javaHost, "sendFromThreads", 4, 100, "budan");
    world.AwaitCallbacks();

    world.runtime.Step();

    // Only the number that got through is checked, not which ones, since the order among the
    // threads is not fixed.
    EXPECT_EQ(world.runtime.log().CountContaining(engine::LogLevel::Info, "budan"),
              engine::HostInbox::kCapacity);
    const Lines errors = world.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("host messages dropped: 144"), std::string::npos) << errors[0];
    // The next frame starts afresh.
    world.runtime.Step();
    // The log is not cleared in between, so a count still at one means the second frame reported
    // no drops again.
    EXPECT_EQ(world.Errors().size(), 1u);
}

}  // namespace
