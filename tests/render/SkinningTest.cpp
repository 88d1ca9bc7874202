/*
 * Runs SkinVertices on a one-vertex mesh for a table of bone slots and weights, and compares the
 * position and normal with results worked out by hand.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Skinning.h"

namespace engine {
namespace {

// One vertex at (1, 0, 0) with normal +y, leaning on the given slots.
Mesh OneVertex(glm::u16vec4 joints, glm::vec4 weights) {
    Mesh mesh;
    mesh.vertices = {{1.0f, 0.0f, 0.0f}};
    mesh.normals = {{0.0f, 1.0f, 0.0f}};
    mesh.indices = {0, 0, 0};
    mesh.joints = {joints};
    mesh.weights = {weights};
    return mesh;
}

TEST(SkinVertices, MovesEachVertexByItsWeightedBones) {
    const glm::mat4 lift = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 2.0f, 0.0f));
    // A quarter turn about z: (1, 0, 0) to (0, 1, 0), the normal +y to -x.
    const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1));
    const std::vector<glm::mat4> bones = {lift, turn};
    struct Case {
        const char* what;
        glm::u16vec4 joints;
        glm::vec4 weights;
        glm::vec3 position, normal;
    };
    // In the half case, lift takes (1, 0, 0) to (1, 2, 0) and turn takes it to (0, 1, 0), which
    // average to (0.5, 1.5, 0). The normal becomes (-0.5, 0.5, 0): the blend is not normalised.
    const Case cases[] = {
        {"one bone", {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 2, 0}, {0, 1, 0}},
        {"the other bone", {1, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0}, {-1, 0, 0}},
        {"half each", {0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}, {0.5f, 1.5f, 0}, {-0.5f, 0.5f, 0}},
        {"a slot past the bones adds nothing", {0, 7, 0, 0}, {1, 0.5f, 0, 0}, {1, 2, 0}, {0, 1, 0}},
        {"no weight stays put", {1, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
    };
    std::vector<float> out = {9.0f};  // overwritten
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkinVertices(OneVertex(c.joints, c.weights), bones, out);
        // Six floats for the vertex, position then normal. The vector is reused between cases, so
        // leftover values would show up here.
        ASSERT_EQ(out.size(), 6u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(out[i], c.position[i], 1e-5f);
            EXPECT_NEAR(out[3 + i], c.normal[i], 1e-5f);
        }
    }
}

}  // namespace
}  // namespace engine
