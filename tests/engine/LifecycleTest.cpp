// The order of a component's hooks over an object's life, end-of-frame destruction and what a
// reference says about it.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/engine/TestHarness.h"

namespace {

using engine::GameObject;
using engine::Ref;
using enginetest::HookCall;
using enginetest::Probe;
using Names = std::vector<std::string>;

// The hook calls recorded by the probes are compared with this same frame count.
std::int64_t Frame() {
    return engine::Time::frameCount();
}

// Destroys its target from inside a frame and looks at the reference later in that frame.
class Killer : public engine::Component {
  public:
    Ref<GameObject> target;
    // No frame in these tests has the number -1, so a killer does nothing until a test sets this.
    std::int64_t atFrame = -1;
    bool targetAliveInLateUpdate = false;
    void Update() override {
        if (Frame() == atFrame)
            engine::Destroy(target);
    }
    // Runs after Update in the same frame, so it sees the reference once destruction has been
    // requested but before the frame ends.
    void LateUpdate() override {
        if (Frame() == atFrame)
            targetAliveInLateUpdate = static_cast<bool>(target);
    }
};

// Each test starts after two frames in an empty scene. Hooks called before the next step therefore
// carry frame 2, and the first step a test makes is frame 3. The frame numbers in the tests count
// from there.
class ObjectLifecycle : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        BootEmpty();
        runtime.RunFrames(2);
    }
    // The hook names of an object without the per-frame ones, from a given position on.
    Names HooksFrom(std::string_view object, std::size_t from) {
        const Names all = HookNames(object);
        // The start is clamped to the number of recorded hooks, so a position past the end gives
        // an empty list, not an iterator out of range.
        return Names(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())),
                     all.end());
    }
};

TEST_F(ObjectLifecycle, AwakeRunsInsideInstantiateAndStartOnceBeforeTheFirstUpdate) {
    const auto object = runtime.Instantiate("Probed");
    ASSERT_TRUE(object);
    EXPECT_EQ(Hooks("Probed"), (std::vector<HookCall>{{"Awake", 2}, {"OnEnable", 2}}))
        << "both before Instantiate returns";
    runtime.RunFrames(3);
    // The per-frame hooks are included this time, because the place of Start relative to the first
    // Update is what matters.
    const auto calls = Hooks("Probed", true);
    const auto start = std::find(calls.begin(), calls.end(), HookCall{"Start", 3});
    const auto update = std::find_if(calls.begin(), calls.end(),
                                     [](const HookCall& c) { return c.hook == "Update"; });
    // Both iterators must be valid before they are compared and the second is dereferenced, so a
    // missing hook ends the test here.
    ASSERT_NE(start, calls.end());
    ASSERT_NE(update, calls.end());
    EXPECT_LT(start, update);
    EXPECT_EQ(update->frame, 3) << "the first Update is in the frame of Start";
    EXPECT_EQ(HookCount("Probed", "Update"), 3u);
    EXPECT_EQ(HookCount("Probed", "LateUpdate"), 3u);

    // Switching off and on enables the probe again, but Awake and Start belong to its whole life
    // and must stay at one call each.
    object->SetActive(false);
    object->SetActive(true);
    runtime.RunFrames(2);
    EXPECT_EQ(HookCount("Probed", "Start"), 1u);
    EXPECT_EQ(HookCount("Probed", "Awake"), 1u);
}

TEST_F(ObjectLifecycle, AnObjectCreatedInactiveAwakesAtItsFirstActivation) {
    const auto object = runtime.Instantiate("Dormant");
    ASSERT_TRUE(object);
    // The same rule is checked for an object built in code, where the component is added while its
    // object is already inactive.
    GameObject& made = Spawn("MadeInactive", false);
    made.AddComponent<Probe>();
    runtime.RunFrames(2);
    EXPECT_TRUE(HookNames("Dormant").empty());
    EXPECT_TRUE(HookNames("DormantChild").empty());
    EXPECT_TRUE(HookNames("MadeInactive").empty());

    object->SetActive(true);
    made.SetActive(true);
    // Activation happens after frame 4 and calls both hooks at once, so they carry 4, not the
    // frame of creation. The child wakes through its parent's activation alone.
    for (const char* name : {"Dormant", "DormantChild", "MadeInactive"}) {
        EXPECT_EQ(Hooks(name), (std::vector<HookCall>{{"Awake", 4}, {"OnEnable", 4}})) << name;
    }
    runtime.Step();
    EXPECT_EQ(HookNames("Dormant"), (Names{"Awake", "OnEnable", "Start"}));

    // One that never woke is not told it is destroyed.
    Spawn("NeverWoken", false).AddComponent<Probe>();
    // Destruction removes the object although its probe never woke; the empty hook list shows that
    // neither OnDisable nor OnDestroy was called.
    engine::Destroy(*runtime.world().FindRoot("NeverWoken"));
    runtime.Step();
    EXPECT_FALSE(runtime.world().FindRoot("NeverWoken"));
    EXPECT_TRUE(HookNames("NeverWoken").empty());
}

TEST_F(ObjectLifecycle, EnableAndDisableFollowSetActiveAndSetEnabled) {
    GameObject& parent = Spawn("Parent");
    GameObject& object = Spawn("Object", true, &parent);
    Probe& probe = object.AddComponent<Probe>();
    runtime.Step();
    ASSERT_EQ(HookNames("Object"), (Names{"Awake", "OnEnable", "Start"}));

    struct Change {
        const char* what;
        std::function<void()> apply;
        Names hooks;  // what the change calls on the probe
    };
    // The changes build on each other, so their order matters. A hook is due only when the
    // combined state of parent, object and component flips. Near the end the parent is active, but
    // the object is inactive and the probe disabled: activating the object calls nothing, and
    // enabling the probe then calls OnEnable.
    const std::vector<Change> changes = {
        {"deactivate", [&] { object.SetActive(false); }, {"OnDisable"}},
        {"deactivate again", [&] { object.SetActive(false); }, {}},
        {"activate", [&] { object.SetActive(true); }, {"OnEnable"}},
        {"disable", [&] { probe.SetEnabled(false); }, {"OnDisable"}},
        {"disable again", [&] { probe.SetEnabled(false); }, {}},
        {"enable", [&] { probe.SetEnabled(true); }, {"OnEnable"}},
        {"deactivate parent", [&] { parent.SetActive(false); }, {"OnDisable"}},
        {"deactivate under an inactive parent", [&] { object.SetActive(false); }, {}},
        {"activate parent while itself inactive", [&] { parent.SetActive(true); }, {}},
        {"disable while inactive", [&] { probe.SetEnabled(false); }, {}},
        {"activate while disabled", [&] { object.SetActive(true); }, {}},
        {"enable while active", [&] { probe.SetEnabled(true); }, {"OnEnable"}},
    };
    for (const auto& change : changes) {
        // Remembering the count first lets the check look only at the hooks this one change added.
        const std::size_t before = HookNames("Object").size();
        change.apply();
        EXPECT_EQ(HooksFrom("Object", before), change.hooks) << change.what;
    }
    EXPECT_TRUE(probe.isActiveAndEnabled());

    // A disabled component gets no Update; one disabled before its Start starts when enabled.
    const std::size_t updates = HookCount("Object", "Update");
    probe.SetEnabled(false);
    runtime.RunFrames(2);
    EXPECT_EQ(HookCount("Object", "Update"), updates);
    // Adding the probe to an active object wakes and enables it at once, so it can be disabled
    // before any frame gives it a Start.
    Probe& late = Spawn("Late").AddComponent<Probe>();
    late.SetEnabled(false);
    runtime.RunFrames(2);
    EXPECT_EQ(HookNames("Late"), (Names{"Awake", "OnEnable", "OnDisable"}));
    late.SetEnabled(true);
    runtime.Step();
    EXPECT_EQ(HookNames("Late"), (Names{"Awake", "OnEnable", "OnDisable", "OnEnable", "Start"}));
}

// The requests are made between frames 4 and 5, so frame 5 still runs in full for the family and
// destroys it at its end. This gives three updates, in frames 3, 4 and 5.
TEST_F(ObjectLifecycle, DestroyTakesEffectAtTheEndOfTheFrameWithTheWholeSubtree) {
    const auto family = runtime.Instantiate("Family");
    ASSERT_TRUE(family);
    const Ref<GameObject> kid(&family->transform().Find("Kid")->gameObject());
    const Ref<GameObject> grandkid(&family->transform().Find("Kid/Grandkid")->gameObject());
    Killer& killer = SpawnWith<Killer>("Killer");
    killer.target = family;
    // In frame 5 the family is already waiting to be destroyed, so the killer makes a second
    // request for the same object.
    killer.atFrame = 5;
    runtime.RunFrames(2);
    engine::Destroy(*kid);     // then with its parent: still destroyed once
    engine::Destroy(*family);  // the killer's request in the next frame changes nothing
    ASSERT_EQ(Frame(), 4);
    EXPECT_TRUE(family) << "still there until the frame ends";
    // The family holds the only probes in the scene, so finding none shows that searches skip
    // objects awaiting destruction even while references to them are still true.
    EXPECT_FALSE(engine::FindObjectOfType<Probe>()) << "but no longer found";

    runtime.Step();
    EXPECT_TRUE(killer.targetAliveInLateUpdate);
    for (const auto& ref : {family, kid, grandkid})
        EXPECT_FALSE(ref);
    for (const char* name : {"Family", "Kid", "Grandkid"}) {
        // The first three hooks are Awake, OnEnable and Start; from position 3 on, only the two of
        // the destruction may follow.
        EXPECT_EQ(HooksFrom(name, 3), (Names{"OnDisable", "OnDestroy"})) << name;
        EXPECT_EQ(Hooks(name).back().frame, 5) << name;
        EXPECT_EQ(HookCount(name, "Update"), 3u)
            << name << " updates in the frame of its destruction";
    }
    // Further frames would expose a request that was left queued and carried out again.
    runtime.RunFrames(2);
    for (const char* name : {"Family", "Kid", "Grandkid"})
        EXPECT_EQ(HookCount(name, "OnDestroy"), 1u) << name;
    EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(ObjectLifecycle, DestroyFromAnUpdateLeavesTheReferenceTrueForTheRestOfTheFrame) {
    const auto target = runtime.Instantiate("Probed");
    Killer& killer = SpawnWith<Killer>("Killer");
    killer.target = target;
    // Setup ended at frame 2, so the second of the two frames run below is number 4. The request
    // and the destruction both fall in it, and OnDestroy carries the same number.
    killer.atFrame = 4;
    runtime.RunFrames(2);
    EXPECT_TRUE(killer.targetAliveInLateUpdate);
    EXPECT_FALSE(target);
    EXPECT_EQ(Hooks("Probed").back(), (HookCall{"OnDestroy", 4}));
}

TEST_F(ObjectLifecycle, ChildMovedOutFromUnderADestroyedParentLivesOn) {
    const auto family = runtime.Instantiate("Family");
    GameObject& kid = family->transform().Find("Kid")->gameObject();
    const Ref<GameObject> kidRef(kid);
    GameObject& shelter = Spawn("Shelter");
    engine::Destroy(*family);
    // The move comes after the request but before the frame ends. What goes with the parent is
    // thus settled by who is under it at the end, not when it was requested.
    kid.transform().SetParent(&shelter.transform());
    runtime.Step();
    EXPECT_FALSE(family);
    // The test goes on using the plain reference to the kid, which is valid only while the object
    // lives, so it must stop here if the kid is gone.
    ASSERT_TRUE(kidRef);
    EXPECT_FALSE(kid.IsDestroyPending());
    EXPECT_NE(shelter.transform().Find("Kid/Grandkid"), nullptr) << "found again, with its child";
    EXPECT_TRUE(kid.GetComponent<Probe>()) << "and so are its components";
    runtime.Step();
    EXPECT_EQ(HookNames("Kid"), (Names{"Awake", "OnEnable", "Start"})) << "a Start held back";

    // And it can still be destroyed later.
    engine::Destroy(kid);
    runtime.Step();
    EXPECT_FALSE(kidRef);
    EXPECT_EQ(HookCount("Grandkid", "OnDestroy"), 1u);
}

TEST_F(ObjectLifecycle, DelayedDestroyCountsScaledTime) {
    struct Case {
        float delay;
        int frames;  // the frame whose end destroys it, counted from the request
    };
    // At normal speed a frame counts as 1/60 s, so 0.5 s lasts 30 frames. Zero and negative delays
    // both end with the next frame.
    for (const Case c : {Case{1.0f, 60}, Case{0.5f, 30}, Case{0.0f, 1}, Case{-1.0f, 1}}) {
        GameObject& object = Spawn("Delayed");
        const Ref<GameObject> ref(object);
        engine::Destroy(object, c.delay);
        // Stopping one frame short pins the exact moment: with 1 s, the object is alive after 59
        // frames and gone after 60.
        runtime.RunFrames(c.frames - 1);
        EXPECT_TRUE(ref) << c.delay << " s";
        runtime.Step();
        EXPECT_FALSE(ref) << c.delay << " s";
    }

    // A delayed component goes alone; a frozen clock holds the destruction back.
    GameObject& holder = Spawn("Holder");
    const Ref<Probe> probe(holder.AddComponent<Probe>());
    engine::Destroy(*probe, 0.5f);
    runtime.RunFrames(10);
    // Of the 30 frames that 0.5 s takes, 10 have passed. The 100 frozen ones add nothing, so 20
    // more are needed once the clock runs again.
    engine::Time::SetTimeScale(0.0f);
    runtime.RunFrames(100);
    EXPECT_TRUE(probe);
    engine::Time::SetTimeScale(1.0f);
    runtime.RunFrames(20);
    EXPECT_FALSE(probe);
    EXPECT_TRUE(Ref<GameObject>(holder));
}

TEST_F(ObjectLifecycle, RefEqualityIsIdentityAndEveryNoneIsEqual) {
    GameObject& a = Spawn("A");
    GameObject& b = Spawn("B");
    Probe& probe = a.AddComponent<Probe>();
    const Ref<GameObject> a1(a), a2(&a), b1(b), none;
    const Ref<Probe> p(probe);
    // A reference converted to the base type still names the same component and must compare equal
    // to the original.
    const Ref<engine::Component> asComponent = p;
    EXPECT_EQ(a1, a2);
    EXPECT_NE(a1, b1);
    EXPECT_NE(a1, none);
    EXPECT_TRUE(none == nullptr);
    EXPECT_TRUE(asComponent == p);
    EXPECT_TRUE(a1 == &a);
    EXPECT_EQ(a1.TryGet(), &a);

    engine::Destroy(a);
    engine::Destroy(b);
    runtime.Step();
    EXPECT_FALSE(a1);
    EXPECT_EQ(a1, none);
    // These two were unequal while their objects lived; identity no longer counts once both are
    // gone.
    EXPECT_EQ(a1, b1) << "two destroyed objects are both none";
    EXPECT_TRUE(p == nullptr);
    EXPECT_EQ(a1.TryGet(), nullptr);
    // Written out with try and catch because the text is checked too: the message must still give
    // the name of an object that no longer exists.
    try {
        (void)a1->name();
        ADD_FAILURE() << "a destroyed reference must throw";
    } catch (const engine::MissingReference& e) {
        EXPECT_EQ(std::string(e.what()), "missing GameObject: 'A' has been destroyed");
    }
    // The probe was never destroyed by itself; its reference went missing along with its object.
    EXPECT_THROW((void)p->enabled(), engine::MissingReference);
}

}  // namespace
