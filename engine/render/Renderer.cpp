#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/Content.h"
#include "engine/Log.h"
#include "engine/render/RenderService.h"

namespace engine {

namespace {
RenderService* FindRenderService() {
    Runtime* runtime = Runtime::TryCurrent();
    RenderService* service = runtime ? runtime->FindService<RenderService>() : nullptr;
    if (!service)
        Log::Error("rendering is not installed");
    return service;
}
}  // namespace

void Renderer::Read(Fields& fields) {
    if (fields.Has("mesh") && fields.json().at("mesh").is_string()) {
        std::string primitive;
        fields.Get("mesh", primitive);
        auto spec = MeshSpec::Defaults(primitive);
        if (!spec)
            throw ContentError(fields.pointer() + "/mesh",
                               "unknown mesh primitive '" + primitive + "'");
        meshSpec_ = *spec;
    } else {
        fields.Get("mesh", meshSpec_);
    }
    if (fields.Has("material") && fields.Has("materials"))
        throw ContentError(fields.pointer() + "/material", "give either 'material' or 'materials'");
    if (fields.Has("material")) {
        std::shared_ptr<Material> material;
        fields.Get("material", material);
        materials_ = {material};
    }
    fields.Get("materials", materials_);
}

void Renderer::OnEnable() {
    if (auto* service = FindRenderService())
        service->Add(*this);
}

void Renderer::OnDisable() {
    if (Runtime* runtime = Runtime::TryCurrent()) {
        if (auto* service = runtime->FindService<RenderService>())
            service->Remove(*this);
    }
}

void Renderer::SetMesh(MeshSpec spec) {
    meshSpec_ = std::move(spec);
    mesh_.reset();
}

std::shared_ptr<const Mesh> Renderer::mesh() const {
    if (!mesh_) {
        if (auto* service = FindRenderService())
            mesh_ = service->GetMesh(meshSpec_);
    }
    return mesh_;
}

MeshBounds Renderer::localBounds() const {
    const auto shape = mesh();
    return shape ? shape->bounds : MeshBounds{};
}

MeshBounds Renderer::bounds() const {
    const MeshBounds local = localBounds();
    const glm::mat4 toWorld = transform().localToWorldMatrix();
    glm::vec3 low(0.0f), high(0.0f);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                             corner & 4 ? 1.0f : -1.0f);
        const glm::vec3 p =
            glm::vec3(toWorld * glm::vec4(local.center + sign * local.extents, 1.0f));
        low = corner == 0 ? p : glm::min(low, p);
        high = corner == 0 ? p : glm::max(high, p);
    }
    return MeshBounds::FromMinMax(low, high);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
    } else {
        materials_.front() = std::move(material);
    }
    ForgetUnusedCopies();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ForgetUnusedCopies();
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty())
        return nullptr;
    return OwnSlot(0);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (std::size_t slot = 0; slot < materials_.size(); ++slot)
        OwnSlot(slot);
    return materials_;
}

std::shared_ptr<Material>& Renderer::OwnSlot(std::size_t slot) {
    auto& material = materials_[slot];
    const bool own = std::find(ownCopies_.begin(), ownCopies_.end(), material) != ownCopies_.end();
    if (material && !own) {
        material = material->Copy();
        ownCopies_.push_back(material);
        ForgetUnusedCopies();
    }
    return material;
}

void Renderer::ForgetUnusedCopies() {
    std::erase_if(ownCopies_, [this](const auto& copy) {
        return std::find(materials_.begin(), materials_.end(), copy) == materials_.end();
    });
}

}  // namespace engine
