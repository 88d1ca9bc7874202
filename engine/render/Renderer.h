#pragma once
// What draws an object: a mesh and a list of materials, one per slot. Authored as
//   {"class": "MeshRenderer", "enabled": true, "mesh": {"primitive": "capsule", "radius": 0.3},
//    "materials": ["Materials/Skin", "Materials/Eye"]}
// ("material": PATH is a one-slot list). A model's mesh without either takes the model's
// materials. A SkinnedMeshRenderer may also be moved by bones: with a skinned model mesh and
// "skin": N, the model's skin N names the bones, found by path from the nearest of the
// renderer's object and its parents that holds them all.
//
// Shared and per-renderer materials, as game engines usually have them: the shared materials
// are the list as authored or as last set, and may be used by many renderers. Reading
// material() or materials() first swaps each slot's material for a copy that belongs to this
// renderer, and hands that copy out from then on, so changing it changes only this renderer.
// Setting a material or the list puts exactly the given materials in the slots; the
// renderer's own copies among them stay its own.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Renderer : public Component {
  public:
    void Read(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    const MeshSpec& meshSpec() const { return meshSpec_; }
    void SetMesh(MeshSpec spec);
    // From the shared mesh cache; none (after an error line) when rendering is not installed.
    std::shared_ptr<const Mesh> mesh() const;
    MeshBounds localBounds() const;
    // The world-space box around the mesh as this object's transform places it.
    MeshBounds bounds() const;

    int materialCount() const { return static_cast<int>(materials_.size()); }

    std::shared_ptr<Material> sharedMaterial() const {
        return materials_.empty() ? nullptr : materials_.front();
    }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // Slot 0 as this renderer's own copy; none when the renderer has no material.
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    // Every slot as this renderer's own copy (empty slots stay empty).
    std::vector<std::shared_ptr<Material>> materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
        SetSharedMaterials(std::move(materials));
    }

    // A glow of this renderer alone, added to the lit colour of every slot (hover feedback);
    // black adds nothing. It leaves the materials, shared or not, as they are.
    glm::vec3 highlight() const { return highlight_; }
    void SetHighlight(glm::vec3 glow) { highlight_ = glow; }

  private:
    std::shared_ptr<Material>& OwnSlot(std::size_t slot);
    void ForgetUnusedCopies();

    MeshSpec meshSpec_;
    glm::vec3 highlight_{0.0f};
    mutable std::shared_ptr<const Mesh> mesh_;  // resolved on first use
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<std::shared_ptr<Material>>
        ownCopies_;  // copies this renderer made, still in a slot
};

class MeshRenderer final : public Renderer {};

class SkinnedMeshRenderer final : public Renderer {
  public:
    void Read(Fields& fields) override;

    bool hasSkin() const { return skin_ >= 0; }
    // Per bone, the matrix from the mesh's space to the world as the bones stand now; false
    // (after an error line, once) when the bones cannot be found or the mesh needs more bones
    // than the skin has. The renderer's own transform plays no part in a skinned mesh.
    bool SkinMatrices(std::vector<glm::mat4>& out) const;
    // The world box around the skinned mesh as its bones stand; the plain box without a skin.
    MeshBounds SkinnedBounds(const std::vector<glm::mat4>& skin) const;
    // The same for boxes per bone slot (a mesh's or a part's); `fallback` when none are there.
    static MeshBounds SkinnedBounds(const std::vector<MeshBounds>& jointBounds,
                                    const std::vector<glm::mat4>& skin, const MeshBounds& fallback);

  private:
    bool FindBones() const;

    int skin_ = -1;
    mutable std::vector<Ref<Transform>> bones_;
    mutable bool searched_ = false;
    mutable bool failed_ = false;
};

}  // namespace engine
