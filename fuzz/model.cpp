// A model file (.glb): read into meshes whose indices stay inside their vertices and whose
// parts stay inside their indices, or refused with a reason.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/Model.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto model = engine::ReadGlbModel(bytes, "Models/Fuzzed", nullptr, error);
    if (!model) {
        fuzz::Require(!error.empty(), "a refused model says why");
        return 0;
    }
    for (const auto& mesh : model->meshes()) {
        if (!mesh.mesh)
            continue;
        const auto& m = *mesh.mesh;
        for (const std::uint32_t index : m.indices)
            fuzz::Require(index < m.vertices.size(), "an index names a vertex");
        for (const auto& part : m.parts)
            fuzz::Require(
                static_cast<std::size_t>(part.firstIndex) + part.indexCount <= m.indices.size(),
                "a part lies within the indices");
    }
    return 0;
}
