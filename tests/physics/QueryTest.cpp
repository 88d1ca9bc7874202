// Ray casts and sphere overlaps: what they find, where, and on which layers.
#include <algorithm>

#include "tests/physics/PhysicsTestWorld.h"

namespace {

using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::Ref;
using physicstest::RayAt;

// Uses the default scene, and counts on it having no colliders in the way: one test begins by
// checking that a ray along +z meets nothing.
class PhysicsQuery : public physicstest::PhysicsTest {};

constexpr float kTolerance = 1e-3f;

// Compares each axis on its own, so a failure names the component that is off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The shapes take turns at the same spot, each one made, hit and destroyed before the next. Every
// hit must report the object, distance, point and a normal facing back along the ray.
TEST_F(PhysicsQuery, RayThroughTheCentreHitsTheNearSurface) {
    // Each shape centred at (0, 0, 10) and met by a ray along +z from the origin.
    struct Case {
        const char* name;
        float nearSurface;  // z of the first surface the ray meets
        // A plain function pointer will do because the lambdas capture nothing; they reach the
        // makers through the fixture passed in.
        void (*make)(PhysicsQuery&, GameObject&);
    };
    // The near surface is 10 less half the shape's extent along z. A capsule's height includes its
    // caps, so height 3 along the ray gives 10 - 1.5 = 8.5, while across the ray only the radius
    // counts: 10 - 0.5 = 9.5.
    const Case cases[] = {
        {"box", 9.0f, [](PhysicsQuery& t, GameObject& o) { t.Box(o, glm::vec3(2.0f)); }},
        {"scaled sphere", 8.0f,
         [](PhysicsQuery& t, GameObject& o) {
             // The radius grows with the object's scale: 0.5 * 4 = 2, so the surface is at 8.
             o.transform().SetLocalScale(glm::vec3(4.0f));
             t.Sphere(o, 0.5f);
         }},
        {"capsule along z", 8.5f,
         [](PhysicsQuery& t, GameObject& o) { t.Capsule(o, 0.5f, 3.0f, 2); }},
        {"capsule across the ray", 9.5f,
         [](PhysicsQuery& t, GameObject& o) { t.Capsule(o, 0.5f, 3.0f, 1); }},
        {"long box turned onto the ray", 8.0f,
         [](PhysicsQuery& t, GameObject& o) {
             // A quarter turn about y lays the 4-long x side along z; half of it is 2, hence 8.
             o.transform().SetLocalEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));
             t.Box(o, glm::vec3(4.0f, 1.0f, 1.0f));
         }},
        {"offset centre", 7.0f,
         [](PhysicsQuery& t, GameObject& o) {
             // The centre is an offset in the object's own space: the box sits at z = 8 and its
             // near face at 7, while the object stays at 10.
             t.Box(o, glm::vec3(2.0f)).SetCenter(glm::vec3(0, 0, -2));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& object = Object(c.name, glm::vec3(0, 0, 10));
        c.make(*this, object);
        const auto hit = Physics::Raycast(engine::Ray{glm::vec3(0.0f), glm::vec3(0, 0, 1)});
        ASSERT_TRUE(hit);
        EXPECT_EQ(&hit->collider->gameObject(), &object);
        EXPECT_NEAR(hit->distance, c.nearSurface, kTolerance);
        ExpectNear(hit->point, glm::vec3(0, 0, c.nearSurface));
        ExpectNear(hit->normal, glm::vec3(0, 0, -1));
        engine::Destroy(object);
        // Destroy only takes effect at the end of a frame, so without this step the old shape
        // would still be there to be hit in the next case.
        runtime.Step();
    }
}

TEST_F(PhysicsQuery, OffCentreRayOnASphereGetsTheSurfaceNormal) {
    GameObject& ball = Object("Ball", glm::vec3(0, 0, 10));
    Sphere(ball, 1.0f);
    // At 0.6 off the axis of a unit sphere the surface lies sqrt(1 - 0.36) = 0.8 before the
    // centre, so the distance is 10 - 0.8 = 9.2 and the normal is (0.6, 0, -0.8).
    const auto hit = Physics::Raycast(engine::Ray{glm::vec3(0.6f, 0, 0), glm::vec3(0, 0, 1)});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.2f, kTolerance);
    ExpectNear(hit->normal, glm::vec3(0.6f, 0.0f, -0.8f));
}

TEST_F(PhysicsQuery, MaxDistanceCutsTheRayShort) {
    GameObject& wall = Object("Wall", glm::vec3(0, 0, 10));
    Box(wall, glm::vec3(2.0f));
    const engine::Ray ray{glm::vec3(0.0f), glm::vec3(0, 0, 1)};
    // The near face is at 9, so the limits fall just short of it and just past it.
    EXPECT_FALSE(Physics::Raycast(ray, 8.99f));
    EXPECT_TRUE(Physics::Raycast(ray, 9.01f));
    // A limit of zero finds nothing; it does not mean unlimited.
    EXPECT_FALSE(Physics::Raycast(ray, 0.0f));
    // The wall is behind this ray's origin.
    EXPECT_FALSE(Physics::Raycast(engine::Ray{glm::vec3(0.0f), glm::vec3(0, 0, -1)}));
}

TEST_F(PhysicsQuery, NearestOfSeveralWinsWhateverTheOrderTheyCameIn) {
    // The far box is made first, so an answer that simply took the first collider added would be
    // wrong.
    GameObject& far = Object("Far", glm::vec3(0, 0, 20));
    Box(far, glm::vec3(2.0f));
    GameObject& near = Object("Near", glm::vec3(0, 0, 10));
    Box(near, glm::vec3(2.0f));
    const auto hit = Physics::Raycast(engine::Ray{glm::vec3(0.0f), glm::vec3(0, 0, 1)});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), &near);
}

TEST_F(PhysicsQuery, IgnoreRaycastLayerIsSkippedUnlessAskedFor) {
    GameObject& veil = Object("Veil", glm::vec3(0, 0, 5));
    veil.SetLayer(2);
    Box(veil, glm::vec3(2.0f));
    GameObject& wall = Object("Wall", glm::vec3(0, 0, 10));
    wall.SetLayer(5);
    Box(wall, glm::vec3(2.0f));
    const engine::Ray ray{glm::vec3(0.0f), glm::vec3(0, 0, 1)};

    struct Case {
        // Bit n stands for layer n, so 1 << 5 picks out the wall's layer.
        int mask;
        // Null means the ray must find nothing.
        GameObject* expected;
    };
    // The veil stands in front of the wall, so it is the answer whenever the mask lets its layer
    // in, and the wall is found only when the mask leaves the veil out.
    const Case cases[] = {
        {Physics::DefaultRaycastLayers, &wall},
        {Physics::IgnoreRaycastLayer, &veil},
        {Physics::AllLayers, &veil},
        {1 << 5, &wall},
        {1 << 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        const auto hit = Physics::Raycast(ray, 100.0f, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit);
            // The assertion below needs a hit, so a case that expects none ends here.
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(&hit->collider->gameObject(), c.expected);
    }
    // The default mask is the default argument.
    const auto hit = Physics::Raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), &wall);
}

TEST_F(PhysicsQuery, CollidersOnARigidBodyAndItsChildrenAreFoundOneByOne) {
    GameObject& pill = Object("Pill", glm::vec3(0, 0, 10));
    // The body is added before any collider, so both the box on the same object and the sphere on
    // the child have to join a body that already exists.
    FloatingBody(pill);
    auto& core = Box(pill, glm::vec3(1.0f));
    GameObject& shell = Object("Shell", glm::vec3(0, 3, 0), &pill);
    // The parent is unscaled, so this affects the sphere's size but not its place: it is centred
    // at y = 3 with a world radius of 1.
    shell.transform().SetLocalScale(glm::vec3(2.0f));
    auto& knob = Sphere(shell, 0.5f);

    const auto onCore = Physics::Raycast(engine::Ray{glm::vec3(0.0f), glm::vec3(0, 0, 1)});
    ASSERT_TRUE(onCore);
    EXPECT_EQ(onCore->collider, Ref<Collider>(core));
    EXPECT_NEAR(onCore->distance, 9.5f, kTolerance);

    // Passes well above the core, whose top is at y = 0.5, so only the child's collider can
    // answer.
    const auto onKnob = Physics::Raycast(engine::Ray{glm::vec3(0, 3, 0), glm::vec3(0, 0, 1)});
    ASSERT_TRUE(onKnob);
    EXPECT_EQ(onKnob->collider, Ref<Collider>(knob));
    EXPECT_EQ(&onKnob->collider->gameObject(), &shell);
    EXPECT_NEAR(onKnob->distance, 9.0f, kTolerance);  // radius 0.5 at scale 2
    // A collider without a body on its own object reports the one on its parent.
    EXPECT_EQ(knob.attachedRigidbody(), pill.GetComponent<engine::Rigidbody>());
}

TEST_F(PhysicsQuery, TriggersAreFoundAndRaysStartingInsideIgnoreTheirCollider) {
    GameObject& zone = Object("Zone", glm::vec3(0, 0, 10));
    // Triggers block a ray just as solid colliders do, so from outside the zone hides the wall.
    Box(zone, glm::vec3(2.0f)).SetIsTrigger(true);
    GameObject& wall = Object("Wall", glm::vec3(0, 0, 20));
    Box(wall, glm::vec3(2.0f));

    const auto fromOutside = Physics::Raycast(engine::Ray{glm::vec3(0.0f), glm::vec3(0, 0, 1)});
    ASSERT_TRUE(fromOutside);
    EXPECT_EQ(&fromOutside->collider->gameObject(), &zone);
    // Starts at the zone's centre. The zone is not reported, not even as a hit at distance 0, and
    // the ray carries on to the wall.
    const auto fromInside = Physics::Raycast(engine::Ray{glm::vec3(0, 0, 10), glm::vec3(0, 0, 1)});
    ASSERT_TRUE(fromInside);
    EXPECT_EQ(&fromInside->collider->gameObject(), &wall);
}

// No frame is run anywhere in this test, so each query has to take in the changes made since the
// one before.
TEST_F(PhysicsQuery, QueriesSeeObjectsMovedOrMadeThisFrame) {
    const engine::Ray ray{glm::vec3(0.0f), glm::vec3(0, 0, 1)};
    EXPECT_FALSE(Physics::Raycast(ray));
    GameObject& crate = Object("Crate", glm::vec3(0, 0, 10));
    Box(crate, glm::vec3(2.0f));
    EXPECT_TRUE(Physics::Raycast(ray));  // made this frame, no step in between

    crate.transform().SetPosition(glm::vec3(5, 0, 10));
    EXPECT_FALSE(Physics::Raycast(ray));
    const engine::Ray across{glm::vec3(5, 0, 0), glm::vec3(0, 0, 1)};
    EXPECT_TRUE(Physics::Raycast(across));
    EXPECT_EQ(Physics::OverlapSphere(glm::vec3(5, 0, 10), 0.1f).size(), 1u);

    // The same ray asked again sees a change of layer or of size.
    crate.SetLayer(2);  // "Ignore Raycast"
    EXPECT_FALSE(Physics::Raycast(across));
    crate.SetLayer(0);
    // Still centred at x = 5, the box now spans x from -1 to 11 and so reaches the first ray at x
    // = 0.
    crate.GetComponent<engine::BoxCollider>()->SetSize(glm::vec3(12.0f));
    EXPECT_TRUE(Physics::Raycast(ray));
}

// Switching off the component or the whole object hides the collider at once and is undone at
// once, while destruction waits for the frame to end.
TEST_F(PhysicsQuery, CollidersLeaveWithTheirComponentOrObjectAndComeBack) {
    GameObject& crate = Object("Crate", glm::vec3(0, 0, 10));
    auto& box = Box(crate, glm::vec3(2.0f));
    const engine::Ray ray{glm::vec3(0.0f), glm::vec3(0, 0, 1)};

    box.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ray));
    box.SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(ray));
    crate.SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray));
    crate.SetActive(true);
    EXPECT_TRUE(Physics::Raycast(ray));

    engine::Destroy(crate);
    EXPECT_TRUE(Physics::Raycast(ray));  // destruction takes effect at the end of the frame
    runtime.Step();
    EXPECT_FALSE(Physics::Raycast(ray));
    EXPECT_TRUE(Physics::OverlapSphere(glm::vec3(0, 0, 10), 5.0f).empty());
    // A few more frames give any error about the removed collider time to reach the log.
    runtime.RunFrames(3);
    EXPECT_EQ(Errors(), "");
}

// Shapes come in pairs, one reaching 0.05 to 0.1 into the sphere and one stopping as far short, so
// a test against loose bounds or centres would pick the wrong set.
TEST_F(PhysicsQuery, OverlapSphereFindsExactlyWhatTouchesTheSphere) {
    // A sphere of radius 1 at the origin.
    auto& boxIn = Box(Object("BoxIn", glm::vec3(1.4f, 0, 0)), glm::vec3(1.0f));  // near face at 0.9
    Box(Object("BoxOut", glm::vec3(-1.6f, 0, 0)), glm::vec3(1.0f));              // near face at 1.1
    auto& ballIn = Sphere(Object("BallIn", glm::vec3(0, 1.45f, 0)), 0.5f);       // surface at 0.95
    Sphere(Object("BallOut", glm::vec3(0, -1.55f, 0)), 0.5f);                    // surface at 1.05
    auto& capsuleIn =
        Capsule(Object("CapsuleIn", glm::vec3(0, 0, 2.4f)), 0.2f, 3.0f, 2);  // tip at 0.9
    Capsule(Object("CapsuleOut", glm::vec3(0, 0, -1.3f)), 0.2f, 3.0f, 1);    // side at 1.1
    // Never crosses the sphere's surface, yet counts as touching.
    auto& inside = Sphere(Object("Inside", glm::vec3(0.1f, 0, 0)), 0.1f);    // wholly inside
    // A body with one collider inside and one outside.
    GameObject& body = Object("Body", glm::vec3(0.5f, 0.5f, 0.5f));
    FloatingBody(body);
    // Colliders are judged singly: this one is about 0.87 from the origin and is found, while its
    // sibling on the same body is not.
    auto& partIn = Sphere(body, 0.2f);
    Sphere(Object("PartOut", glm::vec3(3, 0, 0), &body), 0.2f);
    GameObject& masked = Object("Masked", glm::vec3(-0.5f, 0, 0));
    masked.SetLayer(5);
    auto& maskedBall = Sphere(masked, 0.1f);

    const auto all = Physics::OverlapSphere(glm::vec3(0.0f), 1.0f);
    // Listed in the order they were made. Comparing vectors checks that order as well, and that no
    // collider turns up twice.
    const std::vector<Ref<Collider>> expected{Ref<Collider>(boxIn),     Ref<Collider>(ballIn),
                                              Ref<Collider>(capsuleIn), Ref<Collider>(inside),
                                              Ref<Collider>(partIn),    Ref<Collider>(maskedBall)};
    EXPECT_EQ(all, expected);

    // Every layer but 5, so only the masked ball drops out.
    const auto unmasked = Physics::OverlapSphere(glm::vec3(0.0f), 1.0f, ~(1 << 5));
    EXPECT_EQ(unmasked.size(), expected.size() - 1);
    EXPECT_EQ(std::count(unmasked.begin(), unmasked.end(), Ref<Collider>(maskedBall)), 0);
    EXPECT_EQ(Physics::OverlapSphere(glm::vec3(0.0f), 1.0f, 1 << 5),
              std::vector<Ref<Collider>>{Ref<Collider>(maskedBall)});
}

TEST_F(PhysicsQuery, AuthoredCollidersAndBodiesReadTheirFields) {
    // Built from the fixture's template, so the numbers below must change along with it. The
    // quaternion takes w first, which makes this the identity rotation.
    auto pill = runtime.Instantiate("Pill", glm::vec3(0, 5, 0), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(pill);
    auto body = pill->GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_FLOAT_EQ(body->mass(), 0.2f);
    EXPECT_FLOAT_EQ(body->angularDrag(), 0.1f);
    EXPECT_TRUE(body->useGravity());
    // Searches the children too, so the capsule need not sit on the same object as the body.
    auto capsule = pill->GetComponentInChildren<engine::CapsuleCollider>();
    ASSERT_TRUE(capsule);
    EXPECT_FLOAT_EQ(capsule->radius(), 0.025f);
    EXPECT_FLOAT_EQ(capsule->height(), 0.1f);
    // Axis 0 is x, as the ray at the end confirms.
    EXPECT_EQ(capsule->direction(), 0);
    EXPECT_EQ(capsule->attachedRigidbody(), body);

    // Placed at x = 3, beyond the pill, so it cannot get in the way of the ray below.
    auto drop = runtime.Instantiate("Drop", glm::vec3(3, 5, 0), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(drop);
    EXPECT_FLOAT_EQ(drop->GetComponent<engine::Rigidbody>()->drag(), 0.5f);
    EXPECT_FLOAT_EQ(drop->GetComponent<engine::SphereCollider>()->radius(), 0.06f);
    // The capsule lies along x, 0.1 long: a ray down the x axis meets its cap at x = -0.05.
    const auto hit = Physics::Raycast(engine::Ray{glm::vec3(-1, 5, 0), glm::vec3(1, 0, 0)});
    ASSERT_TRUE(hit);
    // No frame has run since the pill was made, so gravity has not yet moved it from y = 5.
    EXPECT_EQ(hit->collider, Ref<Collider>(capsule));
    EXPECT_NEAR(hit->point.x, -0.05f, kTolerance);
}

}  // namespace
