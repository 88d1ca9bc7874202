// World poses through parents, changing parents with and without keeping the world pose, and
// finding children by name and path.
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/TestHarness.h"

namespace {

using engine::GameObject;
using engine::Transform;

const glm::vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// Takes degrees, while glm works in radians; the axis must have unit length.
glm::quat Turn(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " [" << i << "]";
}
void ExpectSameRotation(glm::quat actual, glm::quat expected, const std::string& what) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped. For unit quaternions the result is the cosine of half the angle between them: 1
    // when equal, about 0.707 when 90 degrees apart.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f) << what;
}

// Builds a chain of three objects, each with its own offset or turn, so an error in the order of
// composition shows in the numbers. The pointers are borrowed: the world owns the objects.
class TransformPose : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        // The scene must be loaded before Spawn, which puts new objects in the active scene.
        BootEmpty();
        GameObject& p = Spawn("Parent");
        GameObject& c = Spawn("Child", true, &p);
        GameObject& g = Spawn("Grandchild", true, &c);
        parent = &p.transform();
        child = &c.transform();
        grandchild = &g.transform();
        parent->SetLocalPosition({1, 2, 3});
        parent->SetLocalRotation(Turn(90, kY));
        parent->SetLocalScale({2, 2, 2});
        child->SetLocalPosition({1, 0, 0});
        child->SetLocalRotation(Turn(90, kX));
        grandchild->SetLocalPosition({0, 1, 0});
    }
    Transform* parent = nullptr;
    Transform* child = nullptr;
    Transform* grandchild = nullptr;
};

TEST_F(TransformPose, WorldPoseComposesParentPositionRotationAndScale) {
    // The offset (1,0,0) is doubled to (2,0,0), turned about Y to (0,0,-2) and added to (1,2,3),
    // which gives (1,2,1).
    ExpectNear(child->position(), {1, 2, 1}, "child: parent position + turned, doubled offset");
    // The child's turn takes (0,1,0) to (0,0,1), and its offset makes that (1,0,1). The parent
    // doubles it to (2,0,2), turns it to (2,0,-2) and moves it to (3,2,1).
    ExpectNear(grandchild->position(), {3, 2, 1}, "grandchild");
    ExpectSameRotation(child->rotation(), Turn(90, kY) * Turn(90, kX), "child rotation");
    // Forward is local +Z: the turn about X points it down, and the parent's turn about Y leaves
    // it there.
    ExpectNear(child->forward(), {0, -1, 0}, "child forward");
    ExpectNear(grandchild->lossyScale(), {2, 2, 2}, "grandchild scale");
    ExpectNear(child->InverseTransformPoint(grandchild->position()), {0, 1, 0}, "back to local");

    // Setting the world pose of a child computes its local pose under the parent.
    child->SetPosition({1, 2, 3});
    // The world position asked for is the parent's own, so nothing is left over for the local one.
    ExpectNear(child->localPosition(), {0, 0, 0}, "local after a world position");
    child->SetRotation(Turn(90, kY));
    // The child now turns just as its parent does, so its local rotation is the identity, written
    // with w first.
    ExpectSameRotation(child->localRotation(), glm::quat(1, 0, 0, 0),
                       "local after a world rotation");
}

TEST_F(TransformPose, SetParentKeepsTheWorldPoseOrTheLocalPoseAsAsked) {
    GameObject& other = Spawn("Other");
    Transform& newParent = other.transform();
    newParent.SetLocalPosition({-4, 0, 0});
    newParent.SetLocalRotation(Turn(-90, kZ));
    newParent.SetLocalScale({0.5f, 0.5f, 0.5f});

    for (const bool keepWorld : {true, false}) {
        // The second pass finds the child under the new parent with a changed local pose. Its
        // scale, for one, went from 1 to 4, to keep a world scale of 2 under a parent scaled by
        // 0.5. Parent and pose are therefore set again.
        child->SetParent(parent, false);
        child->SetLocalPosition({1, 0, 0});
        child->SetLocalRotation(Turn(90, kX));
        child->SetLocalScale({1, 1, 1});
        // All poses are read before the move, because world values are worked out through the
        // current parent.
        const glm::vec3 worldPosition = child->position(), localPosition = child->localPosition();
        const glm::quat worldRotation = child->rotation(), localRotation = child->localRotation();
        const glm::vec3 worldScale = child->lossyScale();
        const glm::vec3 grandchildWorld = grandchild->position();

        child->SetParent(&newParent, keepWorld);
        const std::string how = keepWorld ? "keeping the world pose" : "keeping the local pose";
        EXPECT_EQ(child->parent(), &newParent) << how;
        if (keepWorld) {
            ExpectNear(child->position(), worldPosition, how);
            ExpectSameRotation(child->rotation(), worldRotation, how);
            ExpectNear(child->lossyScale(), worldScale, how);
            ExpectNear(grandchild->position(), grandchildWorld, how + ": children come along");
        } else {
            ExpectNear(child->localPosition(), localPosition, how);
            ExpectSameRotation(child->localRotation(), localRotation, how);
            // Here the world position follows the new parent: (1,0,0) is halved, turned to
            // (0,-0.5,0) and moved to (-4,-0.5,0).
            ExpectNear(child->position(), newParent.TransformPoint(localPosition), how);
        }
    }

    // With no parent, the child becomes a root of the scene and can be found as one.
    child->SetParent(nullptr, true);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(runtime.world().FindRoot("Child"), &child->gameObject());
    EXPECT_EQ(newParent.childCount(), 0);

    // A parent never goes under its own descendant.
    child->SetParent(parent, false);
    // Would close a loop, as the grandchild is below this parent again. The call must change
    // nothing, so the parent stays a root.
    parent->SetParent(grandchild);
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_TRUE(grandchild->IsChildOf(*parent));
}

TEST_F(TransformPose, FindTakesADirectChildNameOrAPath) {
    GameObject& second = Spawn("Second", true, &parent->gameObject());
    struct Case {
        const char* path;
        Transform* expected;
    };
    // Each part of a path is matched against direct children only, so "Grandchild" alone is not
    // found from the parent, while "Child/Grandchild" is.
    for (const Case c : {Case{"Child", child}, Case{"Child/Grandchild", grandchild},
                         Case{"Second", &second.transform()}, Case{"Grandchild", nullptr},
                         Case{"Child/Nope", nullptr}, Case{"Nope", nullptr},
                         Case{"Child/Grandchild/Deeper", nullptr}}) {
        EXPECT_EQ(parent->Find(c.path), c.expected) << c.path;
    }
    EXPECT_EQ(parent->GetChild(1), &second.transform());
    // Children keep the order in which they were added, and Child came first.
    EXPECT_EQ(second.transform().GetSiblingIndex(), 1);

    engine::Destroy(child->gameObject());
    EXPECT_EQ(parent->Find("Child"), nullptr) << "a child on its way out is not found";
    // The child count is checked after this frame, once the destroyed child has left the list. The
    // child and grandchild pointers must not be used from here on.
    runtime.Step();
    EXPECT_EQ(parent->childCount(), 1);
    EXPECT_EQ(parent->Find("Second"), &second.transform());
}

}  // namespace
