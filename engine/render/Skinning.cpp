/*
 * Moves each vertex by a weighted sum of its bones' matrices and writes six floats per vertex.
 * Weights 0.75 and 0.25 give 0.75 of one matrix plus 0.25 of the other, applied once.
 */
#include "engine/render/Skinning.h"

namespace engine {

void SkinVertices(const Mesh& mesh, const std::vector<glm::mat4>& bones, std::vector<float>& out) {
    const std::size_t count = mesh.vertices.size();
    out.resize(count * 6);
    float* to = out.data();
    for (std::size_t i = 0; i < count; ++i, to += 6) {
        const glm::vec3 p = mesh.vertices[i];
        const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        glm::mat4 skin(0.0f);
        float total = 0.0f;
        if (i < mesh.joints.size() && i < mesh.weights.size()) {
            const glm::u16vec4 joints = mesh.joints[i];
            const glm::vec4 weights = mesh.weights[i];
            for (int slot = 0; slot < 4; ++slot) {
                // The range test must come before the lookup below, which does not check its
                // index.
                if (weights[slot] == 0.0f || joints[slot] >= bones.size())
                    continue;
                skin += bones[joints[slot]] * weights[slot];
                total += weights[slot];
            }
        }
        glm::vec3 position = p, normal = n;
        // With no bone added the sum is still the zero matrix, which would pull the vertex to the
        // origin.
        if (total != 0.0f) {
            position = glm::vec3(skin * glm::vec4(p, 1.0f));
            normal = glm::mat3(skin) * n;
        }
        to[0] = position.x;
        to[1] = position.y;
        to[2] = position.z;
        to[3] = normal.x;
        to[4] = normal.y;
        to[5] = normal.z;
    }
}

}  // namespace engine
