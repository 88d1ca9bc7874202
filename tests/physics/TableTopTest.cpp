// The game's table top: a closed box is opened, its pills spill out with a small push and
// tumble onto the table, where they must all come to rest.
#include <string>

#include "engine/Random.h"
#include "tests/physics/PhysicsTestWorld.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Rigidbody;

// Opens the box on its first frame update, as a press over a container does: ten pills from
// the fixture templates at random points around the box, each given a small explosion.
class Opener final : public engine::Component {
  public:
    std::vector<Ref<Rigidbody>>* pills = nullptr;

    void Update() override {
        const glm::vec3 centre = transform().position();
        for (int i = 0; i < 10; ++i) {
            const glm::vec3 at = centre + 0.15f * engine::Random::onUnitSphere();
            auto pill =
                engine::Instantiate(i % 2 == 0 ? "Pill" : "Drop", at, transform().rotation());
            auto body = pill->GetComponent<Rigidbody>();
            body->AddExplosionForce(0.25f, centre, 0.5f, 1.0f);
            pills->push_back(body);
        }
        engine::Destroy(gameObject());
    }
};

class PhysicsTableTop : public physicstest::PhysicsTest {
  protected:
    PhysicsTableTop() : PhysicsTest("Table") {}
};

TEST_F(PhysicsTableTop, SpilledPillsTumbleOntoTheTableAndAllSettle) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        runtime.random().Seed(seed);
        std::vector<Ref<Rigidbody>> pills;
        GameObject& box = Object("Box", glm::vec3(0.0f, 0.2f, 0.0f));
        const Ref<GameObject> opened(box);
        box.transform().SetLocalEulerAngles(glm::vec3(0, 30.0f * static_cast<float>(seed), 0));
        Box(box, glm::vec3(0.12f));
        box.AddComponent<Opener>().pills = &pills;

        runtime.Step();
        ASSERT_EQ(pills.size(), 10u);
        EXPECT_FALSE(opened) << "the box is gone once opened";
        runtime.RunFor(5.0);
        for (const auto& pill : pills) {
            SCOPED_TRACE(pill->gameObject().templateName());
            const glm::vec3 p = pill->transform().position();
            EXPECT_LT(glm::length(pill->velocity()), 0.01f);
            EXPECT_LT(glm::length(pill->angularVelocity()), 0.05f);
            EXPECT_TRUE(pill->IsSleeping());
            // On the table top, lying down, not through it nor off its edges.
            EXPECT_GT(p.y, 0.02f);
            EXPECT_LT(p.y, 0.09f);
            EXPECT_LT(std::abs(p.x), 0.8f);
            EXPECT_LT(std::abs(p.z), 0.5f);
        }
        for (const auto& pill : pills)
            engine::Destroy(pill->gameObject());
        runtime.Step();
    }
    EXPECT_EQ(Errors(), "");
}

}  // namespace
