#pragma once
// Draws every enabled renderer from the main camera: the key light's shadow map first, then
// the lit meshes, opaque ones front to back and see-through ones back to front over them.
// Meshes and pictures are uploaded once (GpuMeshes, GpuTextures); a material's values are
// read each draw, so whatever the game changes shows the same frame. Each part of a mesh is
// drawn with its own material slot (see MaterialSlotOfPart).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/frontend/GlProgram.h"
#include "engine/frontend/GpuMeshes.h"
#include "engine/frontend/GpuTextures.h"
#include "engine/render/RenderService.h"

namespace engine {
class Camera;
}

namespace engine::frontend {

// The material slot that draws part `part` of a mesh: the slot of the same index, or the last
// slot for a part beyond them; -1 when the renderer has no slots. Slots beyond the mesh's parts
// draw nothing, so a one-part mesh shows slot 0 only.
int MaterialSlotOfPart(int part, int slotCount);

class SceneRenderer {
  public:
    SceneRenderer() = default;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    // Clears the viewport and draws; with no camera only the clear colour shows. The programs
    // and the shadow map are made the first time there is a scene to draw (a title screen
    // without one never pays for them); if they cannot be made, an error line says why once.
    void Draw(const RenderService* scene, const Camera* camera, glm::ivec2 viewport,
              GpuTextures& textures);
    void Sweep() { meshes_.Sweep(); }
    int lastDrawCount() const { return drawCount_; }

  private:
    bool Init(std::string& error);

    // One part of a renderer's mesh, with the material its slot holds.
    struct Item {
        const Renderer* renderer;
        std::shared_ptr<const Mesh> mesh;
        std::uint32_t firstIndex;
        std::uint32_t indexCount;
        const Material* material;
        glm::mat4 model;
        glm::mat3 normalMatrix;
        MeshBounds bounds;  // the part's, in world space
        float depth;        // along the view, for sorting
        bool transparent;
        bool enclosing;  // a wall or floor of the room (judged by the whole mesh)
    };
    void Collect(const RenderService& scene, glm::vec3 viewForward, glm::vec3 cameraPosition);
    glm::mat4 FitLight() const;
    std::vector<std::int64_t> ShadowKey() const;
    void DrawShadows(const glm::mat4& lightViewProjection);
    void DrawLit(const Item& item, GpuTextures& textures);

    GlProgram shadowProgram_;
    GpuMeshes meshes_;
    GLuint shadowTexture_ = 0;
    GLuint shadowFramebuffer_ = 0;
    std::vector<Item> items_;
    int drawCount_ = 0;
    enum class State { Unmade, Ready, Failed } state_ = State::Unmade;

    struct LitUniforms {
        GLint model, normalMatrix, viewProjection, lightViewProjection, color, emission, veins,
            veinBumps, veinScale, veinColor, veinWash;
    };
    // One lit program per combination of texture and veins, built the first time it is needed.
    struct LitVariant {
        std::unique_ptr<GlProgram> program;
        LitUniforms uniforms{};
        std::uint64_t frame = 0;  // the last frame its per-frame values were set in
    };
    static constexpr int kTextured = 1;
    static constexpr int kVeined = 2;
    LitVariant* Variant(int flags);

    LitVariant variants_[4];
    std::string variantError_;
    std::uint64_t frame_ = 0;
    glm::mat4 viewProjection_{1.0f};
    glm::mat4 lightViewProjection_{1.0f};
    glm::vec3 cameraPosition_{0.0f};
    std::vector<std::int64_t> shadowKey_;  // the casters the shadow map shows
    GLint shadowModel_ = -1;
    GLint shadowViewProjection_ = -1;
};

}  // namespace engine::frontend
