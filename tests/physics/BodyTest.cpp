// Rigid bodies: falling and resting, kinematic holding, forces, teleports, time scale, and
// bodies that change shape or leave the world.
#include <functional>

#include "tests/physics/PhysicsTestWorld.h"

namespace {

using engine::GameObject;
using engine::Physics;
using engine::Rigidbody;

// The fixture's table: a box whose top face is y = 0, 1.6 wide (x) and 1 deep (z).
class PhysicsBody : public physicstest::PhysicsTest {
  protected:
    PhysicsBody() : PhysicsTest("Table") {}

    static bool AtRest(const Rigidbody& body) {
        return glm::length(body.velocity()) < 0.01f && glm::length(body.angularVelocity()) < 0.05f;
    }
    // The height of whatever a downward ray meets at (x, z).
    static float SurfaceBelow(float x, float z) {
        const auto hit = Physics::Raycast(engine::Ray{glm::vec3(x, 5, z), glm::vec3(0, -1, 0)});
        return hit ? hit->point.y : -1000.0f;
    }
};

TEST_F(PhysicsBody, DroppedBodiesFallAndComeToRestOnTheTable) {
    struct Case {
        const char* name;
        float restingHeight;  // of the body's origin, the table top being 0
        std::function<void(PhysicsBody&, GameObject&)> make;
    };
    const std::vector<Case> cases{
        {"box", 0.05f, [](PhysicsBody& t, GameObject& o) { t.Box(o, glm::vec3(0.1f)); }},
        {"sphere", 0.04f, [](PhysicsBody& t, GameObject& o) { t.Sphere(o, 0.04f); }},
        {"lying capsule", 0.03f,
         [](PhysicsBody& t, GameObject& o) { t.Capsule(o, 0.03f, 0.15f, 0); }},
        {"half-scale box", 0.05f,
         [](PhysicsBody& t, GameObject& o) {
             o.transform().SetLocalScale(glm::vec3(0.5f));
             t.Box(o, glm::vec3(0.2f));
         }},
        // A body that is only its children: a plate hanging 0.2 below the body's origin.
        {"child plate", 0.21f,
         [](PhysicsBody& t, GameObject& o) {
             GameObject& plate = t.Object("Plate", glm::vec3(0, -0.2f, 0), &o);
             t.Box(plate, glm::vec3(0.2f, 0.02f, 0.2f));
         }},
    };
    std::vector<Rigidbody*> bodies;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        GameObject& object =
            Object(cases[i].name, glm::vec3(-0.6f + 0.3f * static_cast<float>(i), 0.4f, 0));
        cases[i].make(*this, object);
        bodies.push_back(&object.AddComponent<Rigidbody>());
    }
    runtime.RunFor(0.2);
    for (const Rigidbody* body : bodies)
        EXPECT_LT(body->velocity().y, -1.0f) << "falls";

    runtime.RunFor(3.8);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Rigidbody& body = *bodies[i];
        EXPECT_TRUE(AtRest(body));
        EXPECT_TRUE(body.IsSleeping());
        EXPECT_NEAR(body.transform().position().y, cases[i].restingHeight, 0.005f);
        EXPECT_NEAR(body.transform().position().x, -0.6f + 0.3f * static_cast<float>(i), 0.05f);
    }
}

TEST_F(PhysicsBody, KinematicBodyIgnoresGravityAndForcesButFollowsItsTransform) {
    GameObject& pill = Object("Pill", glm::vec3(0, 0.5f, 0));
    Sphere(pill, 0.05f);
    auto& body = pill.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);

    runtime.RunFor(0.5);
    body.AddForce(glm::vec3(0, 100, 0), engine::ForceMode::Impulse);
    body.AddExplosionForce(100.0f, glm::vec3(0.1f, 0.5f, 0), 1.0f, 1.0f);
    runtime.RunFor(0.5);
    EXPECT_EQ(pill.transform().position(), glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));

    // Carried to a grab point: found there at once, and it stays.
    pill.transform().SetPosition(glm::vec3(0.5f, 0.3f, 0.2f));
    EXPECT_NEAR(SurfaceBelow(0.5f, 0.2f), 0.35f, 1e-3f);
    EXPECT_NEAR(SurfaceBelow(0.0f, 0.0f), 0.0f, 1e-3f);
    runtime.RunFor(0.5);
    EXPECT_EQ(pill.transform().position(), glm::vec3(0.5f, 0.3f, 0.2f));

    // Let go, it drops onto the table; held again, it stays where it is put.
    body.SetIsKinematic(false);
    runtime.RunFor(2.0);
    EXPECT_NEAR(pill.transform().position().y, 0.05f, 0.005f);
    EXPECT_TRUE(AtRest(body));
    body.SetIsKinematic(true);
    pill.transform().SetPosition(glm::vec3(0, 0.8f, 0));
    runtime.RunFor(0.5);
    EXPECT_EQ(pill.transform().position(), glm::vec3(0, 0.8f, 0));
}

// A held body that stays put dozes off like any other, so what lies against it sleeps too;
// moving it wakes them again.
TEST_F(PhysicsBody, AHeldBodyAtRestLetsTheBodiesItTouchesSleep) {
    GameObject& ball = Object("Ball", glm::vec3(0, 0.05f, 0));
    Sphere(ball, 0.05f);
    auto& resting = ball.AddComponent<Rigidbody>();
    GameObject& pill = Object("Pill", glm::vec3(0.3f, 0.05f, 0));
    Sphere(pill, 0.05f);
    auto& held = pill.AddComponent<Rigidbody>();
    held.SetIsKinematic(true);
    runtime.RunFor(0.5);
    pill.transform().SetPosition(glm::vec3(0.1f, 0.05f, 0));  // put down against the ball

    runtime.RunFor(5.0);
    EXPECT_TRUE(resting.IsSleeping());
    EXPECT_NEAR(ball.transform().position().x, 0.0f, 0.01f);

    pill.transform().SetPosition(glm::vec3(0.09f, 0.05f, 0));
    runtime.RunFor(0.1);
    EXPECT_FALSE(resting.IsSleeping());
}

TEST_F(PhysicsBody, MovingADynamicBodyFromCodeTeleportsIt) {
    GameObject& ball = Object("Ball", glm::vec3(0, 0.3f, 0));
    Sphere(ball, 0.05f);
    auto& body = ball.AddComponent<Rigidbody>();
    runtime.RunFor(3.0);
    ASSERT_TRUE(body.IsSleeping());

    ball.transform().SetPosition(glm::vec3(0.5f, 0.4f, 0.1f));
    EXPECT_NEAR(SurfaceBelow(0.5f, 0.1f), 0.45f, 1e-3f);
    runtime.RunFor(0.1);
    EXPECT_NEAR(ball.transform().position().x, 0.5f, 1e-3f);
    EXPECT_LT(ball.transform().position().y, 0.4f);
    EXPECT_GT(ball.transform().position().y, 0.3f);
    runtime.RunFor(2.0);
    EXPECT_NEAR(ball.transform().position().y, 0.05f, 0.005f);
    EXPECT_NEAR(ball.transform().position().z, 0.1f, 1e-3f);
}

TEST_F(PhysicsBody, ForcesAddUpForTheNextStepByMode) {
    struct Case {
        engine::ForceMode mode;
        float speed;  // after one step, pushing 10 along x on a body of mass 2
    };
    const Case cases[] = {
        {engine::ForceMode::Force, 10.0f * 0.02f / 2.0f},
        {engine::ForceMode::Acceleration, 10.0f * 0.02f},
        {engine::ForceMode::Impulse, 10.0f / 2.0f},
        {engine::ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject& puck = Object("Puck", glm::vec3(0, 3, 0));
        Sphere(puck, 0.1f);
        auto& body = FloatingBody(puck, 2.0f);
        body.AddForce(glm::vec3(5, 0, 0), c.mode);
        body.AddForce(glm::vec3(5, 0, 0), c.mode);
        EXPECT_EQ(body.velocity(), glm::vec3(0.0f)) << "nothing before the step";
        OneStep();
        EXPECT_NEAR(body.velocity().x, c.speed, 1e-4f);
        EXPECT_NEAR(puck.transform().position().x, c.speed * 0.02f, 1e-4f);
        OneStep();
        EXPECT_NEAR(body.velocity().x, c.speed, 1e-4f) << "a force lasts one step";
        engine::Destroy(puck);
        runtime.Step();
    }
}

TEST_F(PhysicsBody, VelocityCanBeSetAndDragSlowsIt) {
    GameObject& puck = Object("Puck", glm::vec3(0, 3, 0));
    Sphere(puck, 0.1f);
    auto& body = FloatingBody(puck);
    body.SetVelocity(glm::vec3(0, 0, 2));
    EXPECT_EQ(body.velocity(), glm::vec3(0, 0, 2));
    OneStep();
    EXPECT_NEAR(body.velocity().z, 2.0f, 1e-5f);
    body.SetDrag(1.0f);
    OneStep();
    EXPECT_NEAR(body.velocity().z, 2.0f / (1.0f + 0.02f), 1e-4f);
}

TEST_F(PhysicsBody, TimeScaleZeroFreezesBodies) {
    GameObject& ball = Object("Ball", glm::vec3(0, 1, 0));
    Sphere(ball, 0.05f);
    auto& body = ball.AddComponent<Rigidbody>();
    runtime.RunFor(0.2);
    const glm::vec3 position = ball.transform().position();
    const glm::vec3 velocity = body.velocity();
    ASSERT_LT(velocity.y, -1.0f);

    engine::Time::SetTimeScale(0.0f);
    runtime.RunFrames(60);
    EXPECT_EQ(ball.transform().position(), position);
    EXPECT_EQ(body.velocity(), velocity);

    engine::Time::SetTimeScale(1.0f);
    runtime.RunFor(0.1);
    EXPECT_LT(ball.transform().position().y, position.y);
}

TEST_F(PhysicsBody, BodiesWakeAndFallWhenTheirSupportGoes) {
    GameObject& shelf = Object("Shelf", glm::vec3(0, 0.5f, 0));
    Box(shelf, glm::vec3(0.3f, 0.02f, 0.3f));
    GameObject& ball = Object("Ball", glm::vec3(0, 0.6f, 0));
    Sphere(ball, 0.05f);
    auto& body = ball.AddComponent<Rigidbody>();
    runtime.RunFor(3.5);
    ASSERT_TRUE(body.IsSleeping());
    EXPECT_NEAR(ball.transform().position().y, 0.56f, 0.005f);

    engine::Destroy(shelf);
    runtime.RunFor(1.5);
    EXPECT_NEAR(ball.transform().position().y, 0.05f, 0.005f);

    // The ball itself goes: no hit where it lay, and nothing left behind.
    engine::Destroy(ball);
    runtime.RunFrames(2);
    EXPECT_NEAR(SurfaceBelow(0, 0), 0.0f, 1e-3f);
    runtime.RunFor(0.5);
    EXPECT_EQ(Errors(), "");
}

TEST_F(PhysicsBody, AddingOrRemovingARigidbodyOrReparentingAColliderRebuildsTheBody) {
    // A static crate becomes a body when one is added, and falls.
    GameObject& crate = Object("Crate", glm::vec3(-0.4f, 0.5f, 0));
    Box(crate, glm::vec3(0.1f));
    runtime.RunFor(0.3);
    EXPECT_EQ(crate.transform().position().y, 0.5f);
    auto& crateBody = crate.AddComponent<Rigidbody>();
    runtime.RunFor(2.0);
    EXPECT_NEAR(crate.transform().position().y, 0.05f, 0.005f);

    // Without its body it is static again, wherever it is.
    engine::Destroy(crateBody);
    runtime.Step();
    crate.transform().SetPosition(glm::vec3(-0.4f, 0.5f, 0));
    runtime.RunFor(0.5);
    EXPECT_EQ(crate.transform().position().y, 0.5f);

    // A plate put under a falling body becomes part of it: the body rests on the plate.
    GameObject& stool = Object("Stool", glm::vec3(0.4f, 0.6f, 0));
    Box(stool, glm::vec3(0.1f));
    auto& stoolBody = stool.AddComponent<Rigidbody>();
    GameObject& plate = Object("Plate", glm::vec3(0.4f, 1.0f, 0));
    auto& plateBox = Box(plate, glm::vec3(0.3f, 0.02f, 0.3f));
    plate.transform().SetParent(&stool.transform(), false);
    plate.transform().SetLocalPosition(glm::vec3(0, -0.2f, 0));
    runtime.RunFor(2.5);
    EXPECT_NEAR(stool.transform().position().y, 0.21f, 0.005f);
    EXPECT_EQ(plateBox.attachedRigidbody(), engine::Ref<Rigidbody>(stoolBody));

    // Deactivated, the body leaves; back, it carries on from where it was.
    stool.SetActive(false);
    EXPECT_NEAR(SurfaceBelow(0.4f, 0.0f), 0.0f, 1e-3f);
    stool.SetActive(true);
    EXPECT_NEAR(SurfaceBelow(0.4f, 0.0f), 0.26f, 0.006f);
    runtime.RunFor(0.5);
    EXPECT_NEAR(stool.transform().position().y, 0.21f, 0.005f);
    EXPECT_EQ(Errors(), "");
}

TEST_F(PhysicsBody, TriggersLetBodiesThrough) {
    // The fixture's lid at y = 1 is a trigger on the ignore-raycast layer.
    GameObject& ball = Object("Ball", glm::vec3(0, 1.3f, 0));
    Sphere(ball, 0.05f);
    ball.AddComponent<Rigidbody>();
    runtime.RunFor(2.5);
    EXPECT_NEAR(ball.transform().position().y, 0.05f, 0.005f);
    EXPECT_EQ(Physics::OverlapSphere(glm::vec3(0, 1.01f, 0), 0.05f).size(), 1u);
}

}  // namespace

// The physics catches up with the scene only when something was changed; a change made after
// a long quiet spell, with every body asleep, must still reach the body.
TEST_F(PhysicsBody, AChangeAfterAQuietSpellReachesTheBody) {
    enum class Start { OnTheShelf, FloatingAbove, HeldAbove };
    struct Case {
        const char* name;
        Start start;
        std::function<void(GameObject& shelf, GameObject& ball, Rigidbody& body)> change;
        float lowest, highest;  // where the ball is a second later
    };
    const Case cases[] = {
        {"nothing", Start::OnTheShelf, [](GameObject&, GameObject&, Rigidbody&) {}, 0.555f, 0.565f},
        {"the shelf lowered by code", Start::OnTheShelf,
         [](GameObject& shelf, GameObject&, Rigidbody&) {
             shelf.transform().SetPosition(glm::vec3(0, 0.3f, 0));
         },
         0.355f, 0.365f},
        {"the ball lifted by code", Start::OnTheShelf,
         [](GameObject&, GameObject& ball, Rigidbody&) {
             ball.transform().SetPosition(glm::vec3(0, 0.9f, 0));
         },
         0.555f, 0.565f},
        {"gravity switched off, then a push up", Start::OnTheShelf,
         [](GameObject&, GameObject&, Rigidbody& body) {
             body.SetUseGravity(false);
             body.AddForce(glm::vec3(0, 0.5f, 0), engine::ForceMode::VelocityChange);
         },
         0.8f, 1.1f},
        {"made a hundred times heavier", Start::OnTheShelf,
         [](GameObject&, GameObject&, Rigidbody& body) { body.SetMass(100.0f); }, 0.555f, 0.565f},
        {"gravity switched on", Start::FloatingAbove,
         [](GameObject&, GameObject&, Rigidbody& body) { body.SetUseGravity(true); }, 0.555f,
         0.565f},
        {"let go", Start::HeldAbove,
         [](GameObject&, GameObject&, Rigidbody& body) { body.SetIsKinematic(false); }, 0.555f,
         0.565f},
        {"still held, the shelf lowered", Start::HeldAbove,
         [](GameObject& shelf, GameObject&, Rigidbody&) {
             shelf.transform().SetPosition(glm::vec3(0, 0.3f, 0));
         },
         0.795f, 0.805f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& shelf = Object("Shelf", glm::vec3(0, 0.5f, 0));
        Box(shelf, glm::vec3(0.3f, 0.02f, 0.3f));
        GameObject& ball =
            Object("Ball", glm::vec3(0, c.start == Start::OnTheShelf ? 0.6f : 0.8f, 0));
        Sphere(ball, 0.05f);
        auto& body = ball.AddComponent<Rigidbody>();
        body.SetUseGravity(c.start != Start::FloatingAbove);
        body.SetIsKinematic(c.start == Start::HeldAbove);
        runtime.RunFor(3.5);
        if (c.start != Start::HeldAbove) {
            ASSERT_TRUE(body.IsSleeping());
        }
        runtime.RunFor(1.0);  // nothing placed, nothing changed
        c.change(shelf, ball, body);
        runtime.RunFor(1.0);
        EXPECT_GE(ball.transform().position().y, c.lowest);
        EXPECT_LE(ball.transform().position().y, c.highest);
        engine::Destroy(shelf);
        engine::Destroy(ball);
        runtime.Step();
    }
    EXPECT_EQ(Errors(), "");
}
