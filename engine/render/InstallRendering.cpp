/*
 * Makes the rendering types known to a runtime, ties ".glb" files to their reader and supplies the
 * service that lights register with.
 */
#include "engine/render/InstallRendering.h"

#include "engine/Resources.h"
#include "engine/render/Model.h"
#include "engine/render/RenderService.h"

namespace engine {

void InstallRendering(Runtime& runtime) {
    runtime.components().Register<MeshRenderer>("MeshRenderer");
    runtime.components().Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    runtime.components().Register<Light>("Light");
    runtime.assets().Register<Material>("Material");
    runtime.resources().AddFileReader(".glb", ReadGlbFile);
    // A RenderService that is already present is kept.
    if (!runtime.FindService<RenderService>())
        runtime.AddService(std::make_unique<RenderService>());
}

}  // namespace engine
