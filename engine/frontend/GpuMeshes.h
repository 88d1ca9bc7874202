#pragma once
// The procedural meshes on the GPU: each uploaded once, the first time it is drawn.
#include <memory>
#include <unordered_map>

#include "engine/frontend/Gl.h"
#include "engine/render/Mesh.h"

namespace engine::frontend {

struct GpuMesh {
    GLuint vertexArray = 0;
    GLsizei indexCount = 0;
    GLuint vertexBuffer = 0;  // the interleaved attributes below
    GLuint indexBuffer = 0;
    GLsizei stride = 0;  // bytes from one vertex to the next
};

class GpuMeshes {
  public:
    GpuMeshes() = default;
    GpuMeshes(const GpuMeshes&) = delete;
    GpuMeshes& operator=(const GpuMeshes&) = delete;
    ~GpuMeshes();

    // Vertex attributes: 0 position, 1 normal, 2 texture coordinate, 3 colour (white for a
    // mesh without colours), interleaved in that order; one index buffer holds every part,
    // drawn by offset.
    const GpuMesh& Get(const std::shared_ptr<const Mesh>& mesh);
    // Lets go of meshes nobody holds any more.
    void Sweep();
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        GpuMesh gpu;
        GLuint buffers[2] = {0, 0};
    };
    static void Release(Entry& entry);

    std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace engine::frontend
