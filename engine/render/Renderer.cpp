/*
 * Reads renderers from content, lists them with the RenderService while they are enabled, and
 * works out their meshes, materials, bounds and bone matrices. mesh() asks the service on first
 * use and keeps the answer until SetMesh drops it. ownCopies_ records which materials in the slots
 * already belong to this renderer, so OwnSlot does not copy them again. For skinned meshes, Read
 * checks the skin against the model, FindBones looks up the transforms once, and SkinMatrices
 * joins them with the skin's rest matrices; SkinnedBounds takes that result.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/Content.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/render/Model.h"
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
    // A plain string is short for a primitive with its default parameters; an object goes through
    // MeshSpec::Read.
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
    // Runs last because the model's materials stand in only when the content gives neither field;
    // an authored list, even an empty one, wins.
    if (meshSpec_.model && !fields.Has("material") && !fields.Has("materials")) {
        if (const ModelMesh* mesh = meshSpec_.model->FindMesh(meshSpec_.modelMesh))
            materials_ = mesh->materials;
    }
}

// The base must be read first, as the checks below need the mesh spec it fills. Without a "skin"
// field skin_ stays as it was, -1 on a new renderer.
void SkinnedMeshRenderer::Read(Fields& fields) {
    Renderer::Read(fields);
    if (!fields.Has("skin"))
        return;
    fields.Get("skin", skin_);
    const auto& model = meshSpec().model;
    if (!model || !meshSpec().loaded || !meshSpec().loaded->skinned())
        throw ContentError(fields.pointer() + "/skin", "only a skinned model mesh has a skin");
    // The negative test comes before the cast, which would turn -1 into a huge index. With 2
    // skins, 0 and 1 pass.
    if (skin_ < 0 || static_cast<std::size_t>(skin_) >= model->skins().size())
        throw ContentError(fields.pointer() + "/skin",
                           "model '" + model->path() + "' has no skin " + std::to_string(skin_));
    // jointBounds has one box per bone slot, so a mesh with 20 of them cannot use a skin of 18
    // bones.
    if (meshSpec().loaded->jointBounds.size() >
        model->skins()[static_cast<std::size_t>(skin_)].bonePaths.size())
        throw ContentError(fields.pointer() + "/skin",
                           "the mesh needs more bones than the skin has");
}

// Searches once and remembers the outcome, so a failure is logged a single time and later calls
// return at once.
bool SkinnedMeshRenderer::FindBones() const {
    if (searched_)
        return !failed_;
    searched_ = true;
    const ModelSkin& skin = meshSpec().model->skins()[static_cast<std::size_t>(skin_)];
    // Starts at the renderer's own transform and climbs. One missing bone rules out that level, so
    // bones from different levels are never mixed.
    for (const Transform* top = &transform(); top; top = top->parent()) {
        std::vector<Ref<Transform>> found;
        for (const auto& path : skin.bonePaths) {
            Transform* bone = top->Find(path);
            if (!bone)
                break;
            found.emplace_back(bone);
        }
        if (found.size() == skin.bonePaths.size()) {
            bones_ = std::move(found);
            return true;
        }
    }
    failed_ = true;
    // An empty bone list would have matched at the first level, so front() has an element here.
    Log::Error(Describe() + ": the bones of model '" + meshSpec().model->path() +
               "' are not above it (no '" + skin.bonePaths.front() + "')");
    return false;
}

bool SkinnedMeshRenderer::SkinMatrices(std::vector<glm::mat4>& out) const {
    out.clear();
    if (skin_ < 0 || !FindBones())
        return false;
    const ModelSkin& skin = meshSpec().model->skins()[static_cast<std::size_t>(skin_)];
    out.reserve(bones_.size());
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const Transform* bone = bones_[i].TryGet();
        if (!bone) {
            out.clear();
            return false;  // destroyed with its object; the renderer goes with it
        }
        // Read from the right: inverseBinds takes a point from the mesh's space to the bone's,
        // then the bone's matrix takes it to the world.
        out.push_back(bone->localToWorldMatrix() * skin.inverseBinds[i]);
    }
    return true;
}

MeshBounds SkinnedMeshRenderer::SkinnedBounds(const std::vector<glm::mat4>& skin) const {
    const auto shape = mesh();
    if (!shape || skin.empty())
        return bounds();
    return SkinnedBounds(shape->jointBounds, skin, bounds());
}

MeshBounds SkinnedMeshRenderer::SkinnedBounds(const std::vector<MeshBounds>& jointBounds,
                                              const std::vector<glm::mat4>& skin,
                                              const MeshBounds& fallback) {
    // The limits start crossed over, so the first corner replaces both; if no box counts, low.x
    // stays above high.x and the fallback is returned.
    glm::vec3 low(1e30f), high(-1e30f);
    for (std::size_t slot = 0; slot < jointBounds.size() && slot < skin.size(); ++slot) {
        const MeshBounds& local = jointBounds[slot];
        // A box with no size at the origin counts as empty; including it would stretch the result
        // to a bone that has no share in the mesh.
        if (local.extents == glm::vec3(0.0f) && local.center == glm::vec3(0.0f))
            continue;
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of corner choose the signs: 5 is binary 101, giving (+1, -1, +1).
            const glm::vec3 sign(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                                 corner & 4 ? 1.0f : -1.0f);
            const glm::vec3 p =
                glm::vec3(skin[slot] * glm::vec4(local.center + sign * local.extents, 1.0f));
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
    }
    if (low.x > high.x)
        return fallback;
    return MeshBounds::FromMinMax(low, high);
}

void Renderer::OnEnable() {
    if (auto* service = FindRenderService())
        service->Add(*this);
}

void Renderer::OnDisable() {
    // Looked up without FindRenderService, so disabling a renderer when the runtime or service is
    // absent writes no error line.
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
    // A null answer is not kept, so the next call asks again.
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
    // All eight corners are transformed because a turned box reaches past its two extreme ones.
    // The first corner sets both limits; growing from zero would draw the world origin into the
    // box.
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
        // Only slot 0 changes; further slots keep their materials.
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

// Two slots sharing one material end up with separate copies, since each slot is replaced on its
// own. An empty slot stays null.
std::shared_ptr<Material>& Renderer::OwnSlot(std::size_t slot) {
    auto& material = materials_[slot];
    const bool own = std::find(ownCopies_.begin(), ownCopies_.end(), material) != ownCopies_.end();
    if (material && !own) {
        material = material->Copy();
        ownCopies_.push_back(material);
        // Must follow the assignment to the slot, or the new copy would be dropped as unused. Only
        // ownCopies_ shrinks, so the reference into materials_ stays valid.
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
