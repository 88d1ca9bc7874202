/*
 * Gives each owner a vertex array that joins its own skinned positions and normals with the
 * unchanging attributes and indices of the shared mesh. Upload builds it on first use, then only
 * refills the owner's buffer, and marks the entry as used. Sweep frees entries not uploaded since
 * the previous Sweep and clears the marks of the others, so an owner must upload between two
 * sweeps to stay.
 */
#include "engine/frontend/GpuSkins.h"

#include <cstdint>

namespace engine::frontend {

GpuSkins::~GpuSkins() {
    for (auto& [owner, entry] : entries_)
        Release(entry);
}

void GpuSkins::Release(Entry& entry) {
    glDeleteVertexArrays(1, &entry.vertexArray);
    glDeleteBuffers(1, &entry.buffer);
    entry = {};
}

GLuint GpuSkins::Upload(const void* owner, const std::shared_ptr<const Mesh>& mesh,
                        const GpuMesh& gpu, const std::vector<float>& vertices) {
    Entry& entry = entries_[owner];
    // The vertex array refers to the old mesh's buffers, so a change of mesh needs a new one;
    // Release resets the entry, which leads into the build below.
    if (entry.vertexArray && entry.mesh.lock() != mesh)
        Release(entry);
    const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(float));
    if (!entry.vertexArray) {
        entry.mesh = mesh;
        glGenVertexArrays(1, &entry.vertexArray);
        glGenBuffers(1, &entry.buffer);
        glBindVertexArray(entry.vertexArray);
        const auto attribute = [](GLuint location, GLint size, GLsizei stride, std::size_t offset) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset));
        };
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        attribute(2, 2, gpu.stride, 6 * sizeof(float));
        attribute(3, 4, gpu.stride, 8 * sizeof(float));
        // Location 4 reads the mesh's unskinned positions, beside the moved ones at location 0.
        attribute(4, 3, gpu.stride, 0);
        glBindBuffer(GL_ARRAY_BUFFER, entry.buffer);
        glBufferData(GL_ARRAY_BUFFER, bytes, vertices.data(), GL_STREAM_DRAW);
        // The owner's vertices are six floats, 24 bytes: position, then normal at byte 12. They
        // must follow the mesh's vertex order, as its indices are used.
        attribute(0, 3, 6 * sizeof(float), 0);
        attribute(1, 3, 6 * sizeof(float), 3 * sizeof(float));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        glBindVertexArray(0);
    } else {
        // New storage each frame: the last frame's draws may still read the old.
        glBindBuffer(GL_ARRAY_BUFFER, entry.buffer);
        glBufferData(GL_ARRAY_BUFFER, bytes, vertices.data(), GL_STREAM_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    entry.used = true;
    return entry.vertexArray;
}

void GpuSkins::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.used) {
            Release(it->second);
            it = entries_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace engine::frontend
