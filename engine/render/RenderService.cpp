/*
 * Keeps the lists of renderers and lights taking part, and hands out meshes so that specs with
 * equal keys share one. GetMesh checks the spec first, since BuildMesh gives an empty mesh for a
 * faulty one. The cache holds shared pointers, so a built mesh stays while the service does.
 */
#include "engine/render/RenderService.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/render/MeshPrimitives.h"

namespace engine {

std::shared_ptr<const Mesh> RenderService::GetMesh(const MeshSpec& spec) {
    if (const auto fault = spec.Fault(); !fault.empty()) {
        Log::Error("no mesh: " + fault);
        return nullptr;
    }
    if (spec.loaded)
        return spec.loaded;  // a model's, loaded with the model
    const std::string key = spec.Key();
    if (const auto it = meshes_.find(key); it != meshes_.end())
        return it->second;
    auto mesh = std::make_shared<const Mesh>(BuildMesh(spec));
    meshes_.emplace(key, mesh);
    return mesh;
}

// Removing first keeps the renderer from being listed twice; adding it again moves it to the end.
void RenderService::Add(Renderer& renderer) {
    Remove(renderer);
    renderers_.emplace_back(&renderer);
}

void RenderService::Remove(Renderer& renderer) {
    const Ref<Renderer> target(&renderer);
    // Refs that have gone empty are swept out along with the target.
    std::erase_if(renderers_, [&](const Ref<Renderer>& r) { return !r || r == target; });
}

void RenderService::AddLight(Light& light) {
    RemoveLight(light);
    lights_.emplace_back(&light);
}

void RenderService::RemoveLight(Light& light) {
    const Ref<Light> target(&light);
    std::erase_if(lights_, [&](const Ref<Light>& l) { return !l || l == target; });
}

}  // namespace engine
