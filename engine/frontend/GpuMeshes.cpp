/*
 * Builds a vertex array, an interleaved vertex buffer and an index buffer when Get first sees a
 * mesh, and returns the cached set on later calls. Entries are keyed by the mesh's address and
 * hold it weakly, so the cache does not keep a mesh alive. Sweep frees the GPU objects of meshes
 * that are gone, and the destructor frees the rest.
 */
#include "engine/frontend/GpuMeshes.h"

#include <vector>

namespace engine::frontend {

GpuMeshes::~GpuMeshes() {
    for (auto& [key, entry] : entries_)
        Release(entry);
}

void GpuMeshes::Release(Entry& entry) {
    glDeleteVertexArrays(1, &entry.gpu.vertexArray);
    glDeleteBuffers(2, entry.buffers);
}

const GpuMesh& GpuMeshes::Get(const std::shared_ptr<const Mesh>& mesh) {
    auto found = entries_.find(mesh.get());
    if (found != entries_.end()) {
        // An address alone does not identify a mesh: a freed one's memory can be reused before
        // Sweep runs. The old entry's weak pointer then no longer locks to the mesh asked for.
        if (found->second.mesh.lock() == mesh)
            return found->second.gpu;
        Release(found->second);  // another mesh now lives at that address
        entries_.erase(found);
    }

    // Position, normal, texture coordinate and colour (a skinned mesh's moved positions and
    // normals come from GpuSkins).
    constexpr std::size_t floats = 12;
    std::vector<float> interleaved;
    interleaved.reserve(mesh->vertices.size() * floats);
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        const glm::vec3 p = mesh->vertices[i];
        // Attribute arrays may be shorter than the positions; missing entries get an upward
        // normal, zero texture coordinates and white.
        const glm::vec3 n = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0.0f);
        const glm::vec4 c = i < mesh->colors.size() ? mesh->colors[i] : glm::vec4(1.0f);
        interleaved.insert(interleaved.end(),
                           {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }

    Entry entry;
    entry.mesh = mesh;
    entry.gpu.indexCount = static_cast<GLsizei>(mesh->indices.size());
    glGenVertexArrays(1, &entry.gpu.vertexArray);
    glGenBuffers(2, entry.buffers);
    glBindVertexArray(entry.gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, entry.buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the bound vertex array, so a draw need only bind the
    // latter.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    // 12 floats make 48 bytes; the colour, at float 8, starts at byte 32.
    const auto stride = static_cast<GLsizei>(floats * sizeof(float));
    entry.gpu.vertexBuffer = entry.buffers[0];
    entry.gpu.indexBuffer = entry.buffers[1];
    entry.gpu.stride = stride;
    const auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
    };
    attribute(0, 3, 0);
    attribute(1, 3, 3);
    attribute(2, 2, 6);
    attribute(3, 4, 8);
    glBindVertexArray(0);
    // The reference survives later insertions and rehashing, and ends when Sweep or Get erases the
    // entry.
    return entries_.emplace(mesh.get(), entry).first->second.gpu;
}

void GpuMeshes::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            Release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::frontend
