// Finds by class and the frame phases, kept by the world as components come and go: the same
// answers, in the same order, as a walk over every object would give.
#include <string>
#include <vector>

#include "tests/engine/TestHarness.h"

namespace {

using engine::GameObject;
using engine::Ref;

// A small family: two kinds of one base class, and an interface beside Component.
class Marked {
  public:
    virtual ~Marked() = default;
};
class Shape : public engine::Component {};
class Round : public Shape, public Marked {};
class Square final : public Shape {};
// Inherits its frame hook from its base: it must still be called.
class Ticking : public engine::Component {
  public:
    int updates = 0;
    void Update() override { ++updates; }
};
class QuietTicking final : public Ticking {};

// Adds a ticking component to its own object in its first Update.
class Grower : public engine::Component {
  public:
    Ticking* grown = nullptr;
    void Update() override {
        if (!grown)
            grown = &gameObject().AddComponent<Ticking>();
    }
};

// Components on the object that are the interface, found as the pointer dispatch finds them.
int MarkedOn(const GameObject& object) {
    int count = 0;
    for (const auto& component : object.components())
        count += engine::ComponentAs<Marked>(*component) ? 1 : 0;
    return count;
}

class ComponentIndex : public enginetest::EngineTest {
  protected:
    void SetUp() override { BootEmpty(); }
    template <class T>
    std::vector<std::string> NamesOf(bool includeInactive = false) {
        std::vector<std::string> names;
        for (const auto& found : runtime.world().FindObjectsOfType<T>(includeInactive))
            names.push_back(found->gameObject().name());
        return names;
    }
};

TEST_F(ComponentIndex, FindsAClassInWorldOrderWhateverKindItsComponentsAre) {
    GameObject& a = Spawn("A");
    a.AddComponent<Square>();
    GameObject& b = Spawn("B");
    b.AddComponent<Round>();
    GameObject& c = Spawn("C", false);
    c.AddComponent<Square>();
    GameObject& d = Spawn("D");
    d.AddComponent<Round>();
    a.AddComponent<Round>();  // later, on an earlier object: it is found with that object

    EXPECT_EQ(NamesOf<Shape>(), (std::vector<std::string>{"A", "A", "B", "D"}));
    EXPECT_EQ(NamesOf<Shape>(true), (std::vector<std::string>{"A", "A", "B", "C", "D"}));
    EXPECT_EQ(NamesOf<Round>(), (std::vector<std::string>{"A", "B", "D"}));
    EXPECT_EQ(runtime.world().FindObjectOfType<Round>()->gameObject().name(), "A");
    EXPECT_EQ(runtime.world().FindObjectOfType<Square>(true)->gameObject().name(), "A");
    EXPECT_EQ(MarkedOn(a), 1);
    EXPECT_EQ(MarkedOn(c), 0);

    engine::Destroy(a);
    EXPECT_EQ(NamesOf<Shape>(), (std::vector<std::string>{"B", "D"})) << "at once";
    runtime.Step();
    c.SetActive(true);
    EXPECT_EQ(NamesOf<Shape>(), (std::vector<std::string>{"B", "C", "D"}));
    EXPECT_EQ(runtime.world().FindObjectOfType<Square>()->gameObject().name(), "C");
    engine::Destroy(*b.GetComponent<Round>());
    runtime.Step();
    EXPECT_EQ(NamesOf<Round>(), (std::vector<std::string>{"D"}));
    EXPECT_EQ(MarkedOn(b), 0);
    EXPECT_TRUE(NamesOf<Ticking>().empty());
}

TEST_F(ComponentIndex, FrameHooksRunForInheritedOverridesAndForComponentsAddedInAFrame) {
    auto& quiet = SpawnWith<QuietTicking>("Quiet");
    auto& grower = SpawnWith<Grower>("Grower");
    runtime.RunFrames(3);
    EXPECT_EQ(quiet.updates, 3);
    ASSERT_NE(grower.grown, nullptr);
    // Added in the first Update, started in the next frame, updated from then on.
    EXPECT_EQ(grower.grown->updates, 2);

    quiet.SetEnabled(false);
    runtime.RunFrames(2);
    EXPECT_EQ(quiet.updates, 3);
    quiet.SetEnabled(true);
    quiet.gameObject().SetActive(false);
    runtime.RunFrames(2);
    EXPECT_EQ(quiet.updates, 3);
    quiet.gameObject().SetActive(true);
    runtime.RunFrames(2);
    EXPECT_EQ(quiet.updates, 5);
}

TEST_F(ComponentIndex, ActiveInHierarchyFollowsFlagsAndParents) {
    GameObject& root = Spawn("Root");
    GameObject& child = Spawn("Child", true, &root);
    GameObject& grandchild = Spawn("Grandchild", true, &child);
    GameObject& other = Spawn("Other", false);

    root.SetActive(false);
    EXPECT_FALSE(grandchild.activeInHierarchy());
    grandchild.transform().SetParent(&other.transform());
    EXPECT_FALSE(grandchild.activeInHierarchy());
    other.SetActive(true);
    EXPECT_TRUE(grandchild.activeInHierarchy());
    EXPECT_FALSE(child.activeInHierarchy());
    child.transform().SetParent(nullptr);
    EXPECT_TRUE(child.activeInHierarchy());
    child.SetActive(false);
    grandchild.transform().SetParent(&child.transform());
    EXPECT_FALSE(grandchild.activeInHierarchy());
    EXPECT_TRUE(grandchild.activeSelf());
}

TEST_F(ComponentIndex, AWorldPoseFollowsEveryChangeAboveItAndOnlyThose) {
    GameObject& root = Spawn("Root");
    GameObject& child = Spawn("Child", true, &root);
    GameObject& sibling = Spawn("Sibling", true, &root);
    child.transform().SetLocalPosition(glm::vec3(1, 0, 0));
    const auto revision = child.transform().poseRevision();
    const auto siblingRevision = sibling.transform().poseRevision();

    root.transform().SetLocalPosition(glm::vec3(0, 2, 0));
    EXPECT_EQ(child.transform().position(), glm::vec3(1, 2, 0));
    root.transform().SetLocalScale(glm::vec3(3.0f));
    EXPECT_EQ(child.transform().position(), glm::vec3(3, 2, 0));
    EXPECT_EQ(child.transform().lossyScale(), glm::vec3(3.0f));
    EXPECT_NE(child.transform().poseRevision(), revision);

    const auto moved = child.transform().poseRevision();
    child.transform().SetLocalPosition(glm::vec3(1, 0, 0));  // where it is already
    sibling.transform().SetLocalPosition(glm::vec3(0, 0, 5));
    EXPECT_EQ(child.transform().poseRevision(), moved);
    EXPECT_NE(sibling.transform().poseRevision(), siblingRevision);
    child.transform().SetParent(nullptr);
    EXPECT_NE(child.transform().poseRevision(), moved);
    EXPECT_EQ(child.transform().position(), glm::vec3(3, 2, 0)) << "the world pose stays";
}

}  // namespace
