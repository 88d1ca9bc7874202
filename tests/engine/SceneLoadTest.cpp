// Scene changes at the end of a frame, what survives them, failed loads, the application-start
// hook and finding objects by type.
#include <string>
#include <vector>

#include "tests/engine/TestHarness.h"

namespace {

using engine::GameObject;
using engine::Ref;
using enginetest::HookCall;

// Its routine adds one to ticks per frame, which shows whether the routine still runs after a
// scene change. With persist set, the object carries itself over to the next scene.
class Ticker : public engine::Component {
  public:
    bool persist = false;
    int ticks = 0;
    engine::RoutineHandle routine;
    void Read(engine::Fields& fields) override { fields.Get("persist", persist); }
    // Fields have been read by the time Awake runs, so persist can decide here whether the object
    // survives.
    void Awake() override {
        if (persist)
            engine::DontDestroyOnLoad(gameObject());
    }
    void Start() override { routine = StartRoutine(Tick()); }

  private:
    engine::Routine Tick() {
        for (;;) {
            co_await engine::NextFrame();
            ++ticks;
        }
    }
};

// Has no behaviour and exists to be searched for. SceneA holds one on an inactive object and one
// under an inactive parent.
class Secret : public engine::Component {};

class SceneChange : public enginetest::EngineTest {
  protected:
    // Registration belongs in the constructor because it runs before SetUp, which boots a scene
    // that uses these classes.
    SceneChange() {
        RegisterComponent<Ticker>("Ticker");
        RegisterComponent<Secret>("Secret");
    }
    void SetUp() override {
        ASSERT_TRUE(runtime.Boot("SceneA")) << ErrorText();
        runtime.RunFrames(3);
        keeper = runtime.world().FindRoot("Keeper")->GetComponent<Ticker>();
        local = runtime.world().FindRoot("Local")->GetComponent<Ticker>();
        ASSERT_TRUE(keeper && local);
    }
    // Refs rather than plain pointers, because a scene change destroys the object behind local;
    // the Ref then tests false instead of dangling.
    Ref<Ticker> keeper;
    Ref<Ticker> local;
};

TEST_F(SceneChange, LoadsAtTheEndOfTheFrameAndEndsAllButTheSurvivors) {
    // Taken before the change, while the old scene can still be searched.
    const Ref<GameObject> localChild(&local->transform().Find("LocalChild")->gameObject());
    const engine::RoutineHandle localRoutine = local->routine;
    const int keeperTicks = keeper->ticks;
    // Copies made while the scene runs belong to it, unless they are under a survivor.
    const auto spawned = runtime.Instantiate("Probed");
    const auto carried = runtime.Instantiate("Family", &keeper->transform());
    engine::SceneManager::LoadScene("SceneB");
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "SceneA")
        << "nothing changes before the frame ends";
    EXPECT_TRUE(local);

    runtime.Step();
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "SceneB");
    EXPECT_FALSE(local);
    EXPECT_FALSE(localChild);
    EXPECT_FALSE(localRoutine.IsRunning());
    EXPECT_FALSE(spawned);
    // SetUp ran three frames, so the Step above is frame 4, the number expected in the hook calls
    // here and below.
    EXPECT_EQ(Hooks("Probed").back(), (HookCall{"OnDestroy", 4}));
    EXPECT_TRUE(carried);
    EXPECT_EQ(HookCount("Family", "OnDestroy"), 0u);
    for (const char* name : {"Local", "LocalChild"}) {
        const auto hooks = Hooks(name);
        ASSERT_GE(hooks.size(), 2u) << name;
        EXPECT_EQ(hooks[hooks.size() - 2], (HookCall{"OnDisable", 4})) << name;
        EXPECT_EQ(hooks.back(), (HookCall{"OnDestroy", 4})) << name;
        EXPECT_EQ(HookCount(name, "Update"), 4u)
            << name << " still updates in the frame of the request";
    }
    // The new scene is built at the end of frame 4, so its objects are awake and enabled in that
    // frame, while Start waits for a later one.
    EXPECT_EQ(Hooks("Newcomer"), (std::vector<HookCall>{{"Awake", 4}, {"OnEnable", 4}}));

    // Together with the Step above this makes four frames since keeperTicks was read.
    runtime.RunFrames(3);
    ASSERT_TRUE(keeper) << "a DontDestroyOnLoad object survives";
    EXPECT_EQ(keeper->ticks, keeperTicks + 4) << "and so do its routines";
    EXPECT_TRUE(keeper->routine.IsRunning());
    // One Awake and no OnDisable: the survivor is carried over as it is, not switched off or built
    // again.
    EXPECT_EQ(HookNames("Keeper"), (std::vector<std::string>{"Awake", "OnEnable", "Start"}));
    EXPECT_EQ(HookNames("Newcomer"), (std::vector<std::string>{"Awake", "OnEnable", "Start"}));
    EXPECT_TRUE(Errors().empty()) << ErrorText();

    // The survivor outlives the next change of scene too.
    engine::SceneManager::LoadScene("SceneA");
    runtime.Step();
    EXPECT_TRUE(keeper);
    EXPECT_EQ(HookCount("Newcomer", "OnDestroy"), 1u);
}

TEST_F(SceneChange, FailedLoadLogsAnErrorAndKeepsTheOldSceneRunning) {
    for (const std::string bad : {"NoSuchScene", "BadUnknownClass", "BadJson"}) {
        // Cleared in each pass, so the error and hook counts below cover this scene name alone.
        runtime.log().Clear();
        const int ticks = local->ticks;
        runtime.RequestSceneLoad(bad);
        runtime.Step();
        EXPECT_EQ(runtime.activeSceneName(), "SceneA") << bad;
        EXPECT_GE(ErrorsContaining(bad), 1u) << bad;
        ASSERT_TRUE(local) << bad;
        EXPECT_EQ(HookCount("Local", "OnDestroy"), 0u) << bad;
        EXPECT_TRUE(HookNames("Good").empty()) << bad << ": nothing of the bad file was built";
        runtime.RunFrames(2);
        // One frame from the Step and two more: the failed load cost the old scene's routine no
        // frame.
        EXPECT_EQ(local->ticks, ticks + 3) << bad;
        EXPECT_EQ(HookCount("Local", "Update"), 3u) << bad;
    }
}

TEST(ApplicationStartHook, HookRunsOnceAfterTheFirstSceneHasLoaded) {
    // Uses a runtime of its own, because the fixture's SetUp has already booted a scene and the
    // hook must be added before the first one loads.
    engine::Runtime runtime(enginetest::FixtureOptions());
    runtime.components().Register<enginetest::Probe>("Probe");
    runtime.components().Register<Ticker>("Ticker");
    runtime.components().Register<Secret>("Secret");
    std::vector<std::string> seen;
    runtime.AddApplicationStartHook([&] {
        // SceneA contains a Ticker, so finding one shows that the scene's objects exist by the
        // time the hook runs.
        const bool sceneThere = static_cast<bool>(engine::FindObjectOfType<Ticker>());
        seen.push_back(engine::SceneManager::GetActiveSceneName() +
                       (sceneThere ? " built" : " empty"));
    });
    EXPECT_TRUE(seen.empty());
    ASSERT_TRUE(runtime.Boot("SceneA"));
    EXPECT_EQ(seen, std::vector<std::string>{"SceneA built"});
    runtime.RequestSceneLoad("SceneB");
    runtime.RunFrames(3);
    EXPECT_EQ(seen, std::vector<std::string>{"SceneA built"});
}

TEST_F(SceneChange, FindObjectOfTypeFindsActiveObjectsUnlessToldOtherwise) {
    EXPECT_FALSE(engine::FindObjectOfType<Secret>())
        << "one inactive, one under an inactive parent";
    const auto found = engine::FindObjectsOfType<Secret>(true);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->gameObject().name(), "Hidden");
    EXPECT_EQ(found[1]->gameObject().name(), "ActiveChild");
    // The single search gives the first entry of the full list, so the two agree on order.
    EXPECT_EQ(engine::FindObjectOfType<Secret>(true), found[0]);

    // ActiveChild was itself active all along, so waking its parent is enough to bring it into the
    // search. Hidden is still inactive and stays out, although it comes first in order.
    runtime.world().FindRoot("HiddenParent")->SetActive(true);
    EXPECT_EQ(engine::FindObjectOfType<Secret>(), found[1]);
    EXPECT_EQ(engine::FindObjectOfType<Ticker>(), keeper) << "the first in scene order";
}

}  // namespace
