#pragma once
// The drawable scene for a front-end: the renderers and the lights taking part (enabled, on
// active objects, in the order they joined) and the shared cache of procedural meshes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Runtime.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class RenderService final : public Service {
  public:
    // One mesh per primitive and parameters; none (after an error line) for a faulty spec.
    std::shared_ptr<const Mesh> GetMesh(const MeshSpec& spec);

    const std::vector<Ref<Renderer>>& renderers() const { return renderers_; }
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);

    const std::vector<Ref<Light>>& lights() const { return lights_; }
    void AddLight(Light& light);
    void RemoveLight(Light& light);

  private:
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> meshes_;
    std::vector<Ref<Renderer>> renderers_;
    std::vector<Ref<Light>> lights_;
};

}  // namespace engine
