#pragma once
// Skinned meshes as their bones stand this frame: per renderer a buffer of moved positions and
// normals, filled again every frame, and a vertex array that reads them beside the mesh's own
// texture coordinates, colours and rest positions (attribute 4, where the veins' pattern is
// laid) and its indices.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/frontend/Gl.h"
#include "engine/frontend/GpuMeshes.h"

namespace engine::frontend {

class GpuSkins {
  public:
    GpuSkins() = default;
    GpuSkins(const GpuSkins&) = delete;
    GpuSkins& operator=(const GpuSkins&) = delete;
    ~GpuSkins();

    // Fills `owner`'s buffer with `vertices` (SkinVertices' layout) and returns the vertex
    // array to draw `mesh` with; made the first time, and again when the owner's mesh changes.
    GLuint Upload(const void* owner, const std::shared_ptr<const Mesh>& mesh, const GpuMesh& gpu,
                  const std::vector<float>& vertices);
    // Lets go of the owners not uploaded since the last call.
    void Sweep();

  private:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        GLuint vertexArray = 0;
        GLuint buffer = 0;
        bool used = false;
    };
    static void Release(Entry& entry);
    std::map<const void*, Entry> entries_;
};

}  // namespace engine::frontend
