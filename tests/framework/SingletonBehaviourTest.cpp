/*
 * Checks components of which a scene should hold one, reached through a per-class Instance. Each
 * test boots a fixture scene, looks up objects by name and compares them with what Instance
 * returns. The cases are a duplicate, a read before the manager has awoken, a missing manager and
 * a scene reload. Destruction and scene loads take effect in a Step, so the tests look at the
 * state before and after one.
 */
#include "game/Framework/SingletonBehaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Runtime.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

using engine::LogLevel;
using engine::Ref;

// Each manager passes itself as the template argument, so the two have different base classes and
// share no static state.
class TestManager : public Framework::SingletonBehaviour<TestManager> {};
class OtherManager : public Framework::SingletonBehaviour<OtherManager> {};
// Has no behaviour of its own; a reference to one shows whether its object still exists.
class Marker : public engine::Component {};

// Reads the manager's Instance from its own Awake, which the scene runs before the manager's.
class EarlyReader : public engine::Component {
  public:
    Ref<TestManager> seen;
    void Awake() override { seen = TestManager::Instance(); }
};

engine::RuntimeOptions Options() {
    return testsupport::QuietOptions(SUGARDUEL_TEST_FIXTURES "/framework/content", 1);
}

class SingletonBehaviourTest : public testing::Test {
  protected:
    // The component types are registered before a test boots a scene that uses them.
    SingletonBehaviourTest() : runtime_(Options()) {
        runtime_.components().Register<TestManager>("TestManager");
        runtime_.components().Register<OtherManager>("OtherManager");
        runtime_.components().Register<Marker>("Marker");
        runtime_.components().Register<EarlyReader>("EarlyReader");
    }

    // Also finds objects that are waiting to be destroyed.
    Ref<engine::GameObject> Object(std::string_view name) {
        // The first object with the name wins, and no match gives an empty reference. A returned
        // reference tests false once its object is destroyed.
        for (const auto& object : runtime_.world().objects()) {
            if (object->name() == name)
                return Ref<engine::GameObject>(object.get());
        }
        return {};
    }
    std::size_t Errors() { return runtime_.log().CountContaining(LogLevel::Error, ""); }

    engine::Runtime runtime_;
};

TEST_F(SingletonBehaviourTest, FirstCreatedStaysAndADuplicateLosesItsWholeObject) {
    ASSERT_TRUE(runtime_.Boot("Duplicates"));
    const Ref<engine::GameObject> first = Object("First");
    const Ref<engine::GameObject> second = Object("Second");
    ASSERT_TRUE(first && second);
    // These are taken before the Step, while the duplicate can still be reached. The child's
    // marker shows that the destruction covers the hierarchy below it.
    const Ref<Marker> secondMarker = second->GetComponent<Marker>();
    const Ref<Marker> childMarker = second->child(0).GetComponent<Marker>();

    EXPECT_TRUE(second->IsDestroyPending());  // from its creation on
    EXPECT_EQ(TestManager::Instance(), first->GetComponent<TestManager>());

    runtime_.Step();
    EXPECT_FALSE(second);
    EXPECT_FALSE(secondMarker);
    EXPECT_FALSE(childMarker);
    EXPECT_TRUE(first);
    EXPECT_EQ(TestManager::Instance(), first->GetComponent<TestManager>());
    // Another class keeps its own slot.
    EXPECT_EQ(OtherManager::Instance(), Object("Other")->GetComponent<OtherManager>());
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(SingletonBehaviourTest, ReadBeforeAwakeFindsTheObjectAndItsAwakeKeepsIt) {
    ASSERT_TRUE(runtime_.Boot("EarlyRead"));
    const auto manager = Object("Manager")->GetComponent<TestManager>();
    // The reader got the manager before the manager's own Awake ran. That Awake must then
    // recognise itself in the slot and not destroy itself as a duplicate.
    EXPECT_EQ(Object("Reader")->GetComponent<EarlyReader>()->seen, manager);

    runtime_.Step();
    EXPECT_TRUE(manager);
    EXPECT_EQ(TestManager::Instance(), manager);
    EXPECT_EQ(Errors(), 0u);
}

// A failed search is not remembered: the second read searches and logs again, taking the count
// from 1 to 2.
TEST_F(SingletonBehaviourTest, MissingInstanceIsNoneAndLogsOnEveryRead) {
    ASSERT_TRUE(runtime_.Boot("Single"));
    const std::string line = "没有在场景中找到 OtherManager 的实例！";
    EXPECT_FALSE(OtherManager::Instance());
    EXPECT_EQ(runtime_.log().Count(LogLevel::Error, line), 1u);
    EXPECT_FALSE(OtherManager::Instance());
    EXPECT_EQ(runtime_.log().Count(LogLevel::Error, line), 2u);
    EXPECT_EQ(Errors(), 2u);
}

TEST_F(SingletonBehaviourTest, AfterASceneReloadInstanceIsTheNewScenesObject) {
    ASSERT_TRUE(runtime_.Boot("Single"));
    const auto old = TestManager::Instance();
    ASSERT_TRUE(old);

    // The request only queues the load; the Step carries it out and destroys the old scene's
    // manager.
    runtime_.RequestSceneLoad("Single");
    runtime_.Step();
    EXPECT_FALSE(old);
    const auto fresh = Object("Manager")->GetComponent<TestManager>();
    ASSERT_TRUE(fresh);
    // Instance must not keep the dead reference, and finding the new manager must log no error.
    EXPECT_EQ(TestManager::Instance(), fresh);
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
