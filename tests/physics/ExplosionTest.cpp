// Explosion forces: direction, upward tilt, fall-off with distance, the radius, and who ignores
// them.
#include "tests/physics/PhysicsTestWorld.h"

namespace {

using engine::GameObject;
using engine::Rigidbody;

// The pucks float free of gravity and drag, so a velocity read after a step can be put down to the
// explosion. The tests hang them around a centre at y = 1 in the default scene, not the table one.
class PhysicsExplosion : public physicstest::PhysicsTest {
  protected:
    Rigidbody& Puck(glm::vec3 position, float mass = 1.0f) {
        GameObject& puck = Object("Puck", position);
        Sphere(puck, 0.02f);
        return FloatingBody(puck, mass);
    }
};

// Must equal the runtime's fixed step, since OneStep advances by that and the expected speeds are
// worked out from this.
constexpr float kStep = 0.02f;

TEST_F(PhysicsExplosion, PushesAwayFromTheLoweredCentreFallingOffWithDistance) {
    const glm::vec3 centre(0.0f, 1.0f, 0.0f);
    struct Case {
        glm::vec3 offset;  // from the explosion centre
        float mass;
        float radius;
        // Lowers the point the push comes from by this much, but leaves the fall-off alone.
        float upwards;
    };
    const Case cases[] = {
        {{0.1f, 0, 0}, 1.0f, 0.5f, 0.0f},   // level with the centre: straight out
        {{0.25f, 0, 0}, 1.0f, 0.5f, 0.0f},  // twice as far: a weaker push
        {{0, 0, -0.3f}, 2.0f, 0.5f, 2.0f},  // tilted up, heavier
        {{0.1f, 0.1f, 0}, 1.0f, 0.5f, 1.0f},
        {{6.0f, 0, 0}, 1.0f, 0.0f, 0.0f},  // radius 0: full force at any distance
    };
    const float force = 5.0f;
    std::vector<Rigidbody*> bodies;
    for (const Case& c : cases) {
        Rigidbody& body = Puck(centre + c.offset, c.mass);
        // Each body gets only its own case's explosion, so the five can share a single step. The
        // calls just store up force; the velocity appears in OneStep.
        body.AddExplosionForce(force, centre, c.radius, c.upwards);
        bodies.push_back(&body);
    }
    OneStep();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        // Lowering the centre equals raising the offset: (0, 0, -0.3) with 2 upwards gives (0, 2,
        // -0.3), a push that is nearly vertical.
        const glm::vec3 away = glm::normalize(c.offset + glm::vec3(0, c.upwards, 0));
        // Measured from the true centre: 0.1 out of 0.5 leaves 0.8 of the force, 0.25 leaves 0.5.
        // Radius 0 skips the division.
        const float falloff = c.radius > 0.0f ? 1.0f - glm::length(c.offset) / c.radius : 1.0f;
        // First case: 5 * 0.8 * 0.02 / 1 = 0.08. Third: 5 * 0.4 * 0.02 / 2 = 0.02.
        const glm::vec3 expected = away * (force * falloff * kStep / c.mass);
        const glm::vec3 v = bodies[i]->velocity();
        EXPECT_NEAR(v.x, expected.x, 1e-5f);
        EXPECT_NEAR(v.y, expected.y, 1e-5f);
        EXPECT_NEAR(v.z, expected.z, 1e-5f);
    }
    // Upwards modifier lifts a body level with the centre.
    EXPECT_GT(bodies[2]->velocity().y, 0.0f);
    // Exact, as neither gravity nor tilt gives this body any vertical push.
    EXPECT_EQ(bodies[0]->velocity().y, 0.0f);
    // Nearer is stronger.
    EXPECT_GT(glm::length(bodies[0]->velocity()), glm::length(bodies[1]->velocity()));
}

TEST_F(PhysicsExplosion, BodiesOutsideTheRadiusAndKinematicBodiesAreUntouched) {
    const glm::vec3 centre(0.0f, 1.0f, 0.0f);
    // The puck's surface reaches in to 0.49, inside the radius of 0.5, yet it must not move: the
    // distance that counts is the one to its centre at 0.51.
    Rigidbody& outside = Puck(centre + glm::vec3(0.51f, 0, 0));
    Rigidbody& held = Puck(centre + glm::vec3(0.1f, 0, 0));
    held.SetIsKinematic(true);
    Rigidbody& inside = Puck(centre + glm::vec3(-0.2f, 0, 0));
    for (Rigidbody* body : {&outside, &held, &inside})
        body->AddExplosionForce(5.0f, centre, 0.5f, 2.0f);
    // Many steps rather than one, so that a late or slow drift would show too.
    runtime.RunFor(0.5);
    EXPECT_EQ(outside.velocity(), glm::vec3(0.0f));
    EXPECT_EQ(outside.transform().position(), centre + glm::vec3(0.51f, 0, 0));
    EXPECT_EQ(held.transform().position(), centre + glm::vec3(0.1f, 0, 0));
    EXPECT_LT(inside.velocity().x, 0.0f);
    EXPECT_GT(inside.velocity().y, 0.0f);
}

}  // namespace
