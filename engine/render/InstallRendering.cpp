#include "engine/render/InstallRendering.h"

#include "engine/render/RenderService.h"

namespace engine {

void InstallRendering(Runtime& runtime) {
    runtime.components().Register<MeshRenderer>("MeshRenderer");
    runtime.components().Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    runtime.assets().Register<Material>("Material");
    if (!runtime.FindService<RenderService>())
        runtime.AddService(std::make_unique<RenderService>());
}

}  // namespace engine
