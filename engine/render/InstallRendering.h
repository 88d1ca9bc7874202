#pragma once
namespace engine {
class Runtime;
// Materials, procedural meshes and the renderer components ("MeshRenderer",
// "SkinnedMeshRenderer"; data-asset class "Material").
void InstallRendering(Runtime& runtime);
}  // namespace engine
