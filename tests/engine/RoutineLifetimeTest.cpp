// Routines belong to the object that started them: they end when it is destroyed or
// deactivated, and an inactive object starts none.
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/TestHarness.h"

namespace {

using engine::GameObject;
using engine::Routine;
using enginetest::Host;

Routine CountFrames(int& frames) {
    for (;;) {
        co_await engine::NextFrame();
        ++frames;
    }
}

class Counter : public engine::Component {
  public:
    int ticks = 0;
    Routine Tick() {
        for (;;) {
            co_await engine::NextFrame();
            ++ticks;
        }
    }
};

Routine RunOtherBody(Counter& other) {
    co_await other.Tick();
}

// Ends its own life from inside a step, then goes on with that step.
Routine EndsItself(Host& host, const std::function<void(Host&)>& end,
                   std::vector<std::string>& trace) {
    const std::string local = "rest of the step";  // lives in the routine's frame
    co_await engine::NextFrame();
    end(host);
    host.gameObject().SetName("Ending");  // the object and the frame stay until the step is over
    trace.push_back(local + " on " + host.gameObject().name());
    co_await engine::NextFrame();
    trace.push_back("never");
}

class RoutineLifetime : public enginetest::EngineTest {
  protected:
    void SetUp() override { BootEmpty(); }
};

TEST_F(RoutineLifetime, RoutinesEndWithTheirObjectOrComponent) {
    struct Case {
        const char* name;
        std::function<void(GameObject& parent, GameObject& object, Host& host)> end;
        int stepsAfter;  // a destroyed object's routines still run in the frame of the request
    };
    const std::vector<Case> cases = {
        {"Destroy(object)", [](GameObject&, GameObject& o, Host&) { engine::Destroy(o); }, 1},
        {"Destroy(parent)", [](GameObject& p, GameObject&, Host&) { engine::Destroy(p); }, 1},
        {"Destroy(component)", [](GameObject&, GameObject&, Host& h) { engine::Destroy(h); }, 1},
        {"SetActive(false)", [](GameObject&, GameObject& o, Host&) { o.SetActive(false); }, 0},
        {"parent SetActive(false)", [](GameObject& p, GameObject&, Host&) { p.SetActive(false); },
         0},
    };
    for (const auto& c : cases) {
        GameObject& parent = Spawn(std::string("Parent of ") + c.name);
        GameObject& object = Spawn(c.name, true, &parent);
        Host& host = object.AddComponent<Host>();
        const engine::Ref<Host> hostRef(host);
        int frames = 0;
        const auto handle = host.StartRoutine(CountFrames(frames));
        runtime.RunFrames(2);
        c.end(parent, object, host);
        runtime.RunFrames(3);
        EXPECT_EQ(frames, 2 + c.stepsAfter) << c.name;
        EXPECT_FALSE(handle.IsRunning()) << c.name;
        if (c.stepsAfter == 0) {
            // Waking the object again does not bring its routines back.
            ASSERT_TRUE(hostRef) << c.name;
            parent.SetActive(true);
            object.SetActive(true);
            runtime.RunFrames(2);
            EXPECT_EQ(frames, 2) << c.name;
        } else {
            EXPECT_FALSE(hostRef) << c.name;
        }
    }
    EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(RoutineLifetime, RoutineThatEndsItselfFinishesTheStepSafely) {
    struct Case {
        const char* name;
        std::function<void(Host&)> end;
        bool objectDestroyed;
    };
    const std::vector<Case> cases = {
        {"destroys its object", [](Host& h) { engine::Destroy(h.gameObject()); }, true},
        {"deactivates its object", [](Host& h) { h.gameObject().SetActive(false); }, false},
        {"stops every routine of its component", [](Host& h) { h.StopAllRoutines(); }, false},
    };
    for (const auto& c : cases) {
        GameObject& object = Spawn(c.name);
        const engine::Ref<GameObject> ref(object);
        Host& host = object.AddComponent<Host>();
        std::vector<std::string> trace;
        const auto handle = host.StartRoutine(EndsItself(host, c.end, trace));
        runtime.RunFrames(4);
        EXPECT_EQ(static_cast<bool>(ref), !c.objectDestroyed) << c.name;
        EXPECT_FALSE(handle.IsRunning()) << c.name;
        EXPECT_EQ(trace, std::vector<std::string>{"rest of the step on Ending"}) << c.name;
    }
    EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(RoutineLifetime, RoutineStartedOnOneObjectDiesWithItEvenWhenTheBodyIsAnothers) {
    Counter& owner = SpawnWith<Counter>("Owner");
    Counter& other = SpawnWith<Counter>("Other");
    const engine::Ref<Counter> otherRef(other);
    const auto direct = owner.StartRoutine(other.Tick());
    const auto nested = owner.StartRoutine(RunOtherBody(other));
    runtime.RunFrames(3);
    EXPECT_EQ(other.ticks, 6);
    engine::Destroy(owner.gameObject());
    runtime.Step();
    EXPECT_FALSE(direct.IsRunning());
    EXPECT_FALSE(nested.IsRunning());
    runtime.RunFrames(3);
    ASSERT_TRUE(otherRef);
    EXPECT_EQ(other.ticks, 8) << "both ran in the frame of the request, then ended";
    EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(RoutineLifetime, ANestedBodyEndsQuietlyWhenItsOwnObjectIsDestroyed) {
    // The routine runs on Owner, but the body it is inside belongs to Other: once the game has
    // destroyed Other, its body must not run on (it would touch freed memory), and Owner's
    // chain ends. Destroying is the game's own doing, not a fault: no error line.
    Counter& owner = SpawnWith<Counter>("Owner");
    Counter& other = SpawnWith<Counter>("Other");
    const auto nested = owner.StartRoutine(RunOtherBody(other));
    runtime.RunFrames(2);
    const int ticks = other.ticks;
    engine::Destroy(other.gameObject());
    runtime.RunFrames(3);
    EXPECT_FALSE(nested.IsRunning());
    EXPECT_LE(ticks, 3);
    EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(RoutineLifetime, AnInactiveObjectStartsNoRoutine) {
    GameObject& inactive = Spawn("Sleeper", false);
    GameObject& parent = Spawn("Sleeping parent", false);
    GameObject& child = Spawn("Awake child", true, &parent);
    for (GameObject* object : {&inactive, &child}) {
        int frames = -1;
        bool firstStepRan = false;
        auto routine = [](bool& ran, int& frames) -> Routine {
            ran = true;
            co_await CountFrames(frames);
        };
        const auto handle =
            object->AddComponent<Host>().StartRoutine(routine(firstStepRan, frames));
        EXPECT_FALSE(handle.IsRunning()) << object->name();
        EXPECT_FALSE(firstStepRan) << object->name();
        EXPECT_EQ(ErrorsContaining("'" + object->name() + "' is inactive"), 1u) << ErrorText();
    }
    runtime.RunFrames(2);
    EXPECT_EQ(Errors().size(), 2u) << ErrorText();
}

}  // namespace
