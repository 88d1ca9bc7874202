// Events run their authored listeners, then the ones code added; a failing listener stops no other.
#include <stdexcept>

#include "engine/Engine.h"
#include "tests/ui/UiTestScene.h"

namespace {

using engine::LogLevel;

// The target of the authored listeners in Menu.json: its hooks write to the log.
class Recorder final : public engine::Component {
  public:
    // Authored listeners name these hooks by string, and Say also takes a text argument. The "rec
    // " prefix is what Recorded looks for.
    void RegisterHooks(engine::HookTable& hooks) override {
        hooks.Add("Ping", [] { engine::Log::Info("rec ping"); });
        hooks.Add("Say", [](const std::string& words) { engine::Log::Info("rec say " + words); });
    }
};

class UiEventListeners : public uitest::UiTest {
  protected:
    // The class has to be registered before Boot, or the scene could not create its Recorder.
    UiEventListeners() { runtime.components().Register<Recorder>("Recorder"); }

    // Keeps Info lines that begin with "rec ", without those four characters, and every error, in
    // log order: "rec say hello" becomes "say hello". Other lines are dropped, so the tests can
    // compare whole lists.
    std::vector<std::string> Recorded() {
        std::vector<std::string> lines;
        for (const auto& line : runtime.log().Lines()) {
            if (line.level == LogLevel::Info && line.text.rfind("rec ", 0) == 0)
                lines.push_back(line.text.substr(4));
            if (line.level == LogLevel::Error)
                lines.push_back("error: " + line.text);
        }
        return lines;
    }
    engine::Button& LangButton() {
        return *runtime.world()
                    .FindRoot("HUD")
                    ->transform()
                    .Find("LangButton")
                    ->gameObject()
                    .GetComponent<engine::Button>();
    }
};

TEST(UiEvent, RunsRuntimeListenersInOrderAndRemovesThemById) {
    engine::Event event;
    std::vector<int> calls;
    event.AddListener([&] { calls.push_back(1); });
    const auto second = event.AddListener([&] { calls.push_back(2); });
    event.AddListener([&] {
        calls.push_back(3);
        // Adding a listener while the event runs must not extend the current run, so calls holds
        // {1, 3} and no 4. RemoveAllListeners then drops this new one before it has ever run.
        event.AddListener([&] { calls.push_back(4); });  // counts from the next call
    });
    EXPECT_TRUE(event.RemoveListener(second));
    EXPECT_FALSE(event.RemoveListener(second));
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));

    event.RemoveAllListeners();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST_F(UiEventListeners, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    engine::Event event;
    int after = 0;
    // The two throwing listeners come first, one with an engine exception and one with a standard
    // one, so after reaches 1 only if both are caught.
    event.AddListener(
        [] { throw engine::MissingReference("missing Unit: the reference is none"); });
    event.AddListener([] { throw std::runtime_error("plain fault"); });
    event.AddListener([&] { ++after; });
    event.Invoke();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(runtime.log().CountContaining(LogLevel::Error, "missing Unit"), 1u);
    EXPECT_EQ(runtime.log().CountContaining(LogLevel::Error, "plain fault"), 1u);
}

TEST_F(UiEventListeners, AuthoredListenersCallNamedHooksAndOutliveRemoveAllListeners) {
    ASSERT_TRUE(runtime.Boot("Menu"));
    engine::Button& button = LangButton();
    button.onClick.AddListener([] { engine::Log::Info("rec code"); });

    EXPECT_TRUE(engine::Ui::PointerDown({20, 20}));
    EXPECT_TRUE(engine::Ui::PointerUp({20, 20}));
    // The four authored listeners run first, the one added by code last. The unknown hook Vanish
    // costs one error in its place, and the Ping after it still runs.
    const std::vector<std::string> firstClick{
        "ping", "say hello", "error: event listener: Recorder on 'Menu' has no hook 'Vanish'",
        "ping", "code"};
    EXPECT_EQ(Recorded(), firstClick);

    button.onClick.RemoveAllListeners();
    runtime.log().Clear();
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(Recorded(),
              (std::vector<std::string>{
                  "ping", "say hello",
                  "error: event listener: Recorder on 'Menu' has no hook 'Vanish'", "ping"}));
    EXPECT_EQ(button.onClick.persistentListenerCount(), 4u);
}

TEST_F(UiEventListeners, AnAuthoredListenerWhoseTargetIsGoneSaysSo) {
    ASSERT_TRUE(runtime.Boot("Menu"));
    engine::Destroy(*runtime.world()
                         .FindRoot("HUD")
                         ->transform()
                         .Find("Menu")
                         ->gameObject()
                         .GetComponent<Recorder>());
    // The step completes the destruction, and the log is then cleared so that just the click's
    // errors are counted, one for each of the four listeners.
    runtime.Step();
    runtime.log().Clear();
    LangButton().Click();
    EXPECT_EQ(
        runtime.log().CountContaining(LogLevel::Error, "its target 'HUD/Menu' Recorder is missing"),
        4u);
}

TEST_F(UiEventListeners, AListenerTargetMustNameAComponent) {
    EXPECT_FALSE(runtime.Boot("BadListener"));
    // The fragment is the path of the faulty field: the target of the first onClick listener.
    EXPECT_EQ(runtime.log().CountContaining(LogLevel::Error, "/onClick/0/target"), 1u)
        << runtime.log().Lines().back().text;
}

}  // namespace
