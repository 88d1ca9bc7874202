#pragma once
// A model made in a modelling tool: a glTF 2.0 binary file (.glb) in the resource store, read
// with tinygltf. Its meshes are made of parts, one per glTF primitive, each with the material
// of that primitive: the store's "Materials/<name>" when there is such a material (so a model
// can use the game's authored materials), else one made from the primitive's glTF material.
// Its nodes become scene objects under the object that names the model (engine/Content.h):
// a node with a mesh gets a MeshRenderer, or a SkinnedMeshRenderer when the node is skinned or
// its extras say {"renderer": "SkinnedMeshRenderer"}; animation clips move the nodes by name.
//
// glTF is right-handed and the engine left-handed (x right, y up, z forward): z is mirrored
// and the triangles turned round. Colours are read back from glTF's linear values into the
// display values the engine's materials hold.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/Asset.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class ResourceStore;

// One mesh of a model with the material of each part.
struct ModelMesh {
    std::string name;
    std::shared_ptr<const Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
};

// The bones a skinned mesh follows: node paths from the model's top (as "Hips/Spine"), and
// for each the matrix from the mesh's space to the bone's at rest.
struct ModelSkin {
    std::vector<std::string> bonePaths;
    std::vector<glm::mat4> inverseBinds;
};

class Model final : public ObjectTreeAsset {
  public:
    const ModelMesh* FindMesh(std::string_view name) const;
    const std::vector<ModelMesh>& meshes() const { return meshes_; }
    const std::vector<ModelSkin>& skins() const { return skins_; }
    const nlohmann::json& objects() const override { return objects_; }

    // The same model with the materials a store gives it: a part takes the store's
    // "Materials/<name>" where the store has one, else a material of its own made like the
    // one read from the file. For a model read without a store, to be used by several.
    std::shared_ptr<Model> BoundTo(ResourceStore& store) const;

  private:
    friend std::shared_ptr<Model> ReadGlbModel(const std::string& bytes,
                                               const std::string& storePath, ResourceStore* store,
                                               std::string& error);
    std::vector<ModelMesh> meshes_;
    // By mesh and part: the store material the part takes where there is one, or "".
    std::vector<std::vector<std::string>> storeMaterials_;
    std::vector<ModelSkin> skins_;
    nlohmann::json objects_ = nlohmann::json::array();
};

// Files above this size are refused before they are read.
inline constexpr std::uintmax_t kMaxModelFileBytes = 32u << 20;

// A model from the bytes of a .glb; none, with `error` saying what is wrong, for a faulty file.
// `storePath` is the path the mesh specs of its objects name it by; with a store, materials
// of the primitives' names are looked up in it.
std::shared_ptr<Model> ReadGlbModel(const std::string& bytes, const std::string& storePath,
                                    ResourceStore* store, std::string& error);

// The resource store's reader of .glb files. With the store's content cache, a file is read
// once and its model bound to each store's materials.
std::shared_ptr<Asset> ReadGlbFile(const std::filesystem::path& file, const std::string& storePath,
                                   ResourceStore& store, std::string& error);

}  // namespace engine
