// A turning body: Bullet works out each step's turn with sinf and cosf (through sincosf in
// Debian's build), so where it lands after a while shows whose maths it used. The bits are
// the same on every build, or one seed plays different matches on them.
#include <cstdint>
#include <cstring>
#include <string>

#include "tests/physics/PhysicsTestWorld.h"

namespace {

std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

class PhysicsSpin : public physicstest::PhysicsTest {};

TEST_F(PhysicsSpin, ATurningBodyEndsOnTheSameBitsOnEveryBuild) {
    struct Case {
        const char* name;
        glm::vec3 angularVelocity;  // radians per second
        std::uint32_t x, y, z, w;   // the rotation after 2 s
    };
    // clang-format off
    const Case cases[] = {
        {"slow, about a tilted axis", {0.7f, -0.3f, 0.2f},
         0x3f22bbd7u, 0xbe955659u, 0x3d2cbe0fu, 0x3f36a6eau},
        // glibc's sincosf ends this one on 3eb38211 bdca4c05 be2f0b85 3f6a5cc5.
        {"fast, about all three", {9.1f, -4.3f, 6.7f},
         0x3eb3820eu, 0xbdca4c0cu, 0xbe2f0b88u, 0x3f6a5cc6u},
        {"a candy's spill", {-2.9f, 13.3f, 0.4f},
         0x3f4faf77u, 0xbf0b34b8u, 0x3e5b6b9eu, 0x3c7b2a8au},
    };
    // clang-format on
    std::vector<engine::GameObject*> objects;
    for (const Case& c : cases) {
        engine::GameObject& object =
            Object(c.name, glm::vec3(3.0f * static_cast<float>(objects.size()), 0, 0));
        Box(object, glm::vec3(0.1f, 0.2f, 0.3f));
        FloatingBody(object).SetAngularVelocity(c.angularVelocity);
        objects.push_back(&object);
    }
    runtime.RunFor(2.0);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const glm::quat r = objects[i]->transform().rotation();
        EXPECT_EQ(Bits(r.x), cases[i].x) << cases[i].name << " x " << std::hex << Bits(r.x);
        EXPECT_EQ(Bits(r.y), cases[i].y) << cases[i].name << " y " << std::hex << Bits(r.y);
        EXPECT_EQ(Bits(r.z), cases[i].z) << cases[i].name << " z " << std::hex << Bits(r.z);
        EXPECT_EQ(Bits(r.w), cases[i].w) << cases[i].name << " w " << std::hex << Bits(r.w);
    }
    EXPECT_EQ(Errors(), "");
}

}  // namespace
