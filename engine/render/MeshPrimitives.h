#pragma once
// Builds the procedural primitives of engine/render/Mesh.h.
#include "engine/render/Mesh.h"

namespace engine {

// The mesh of a spec whose Fault() is empty; an empty mesh otherwise.
Mesh BuildMesh(const MeshSpec& spec);

}  // namespace engine
