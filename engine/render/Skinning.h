#pragma once
// A skinned mesh's vertices as its bones stand, worked out on the CPU once a frame: the
// software renderer runs a vertex program's bone lookups lane by lane, so moving the vertices
// here costs a fraction of doing it in every pass that draws them.
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

// Each vertex's position and normal (x y z, then nx ny nz) moved by the weighted bones of its
// four slots; a slot past `bones` or of weight 0 adds nothing, and a vertex no bone moves stays
// where the mesh has it. Normals are moved by the bones' turn and left unnormalised (the bones
// scale alike on every axis). `out` is overwritten.
void SkinVertices(const Mesh& mesh, const std::vector<glm::mat4>& bones, std::vector<float>& out);

}  // namespace engine
