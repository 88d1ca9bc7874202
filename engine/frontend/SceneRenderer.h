#pragma once
// Draws every enabled renderer from the main camera: the key light's shadow map first, then
// the lit meshes, opaque ones front to back and see-through ones back to front over them.
// The scene's first light is the key light (a lamp's spot, or a directional light) and a
// second directional one the fill; a scene without lights gets a light from above.
// Skinned meshes are moved by their bones on the CPU once a frame (GpuSkins); both passes read
// the moved vertices.
// Meshes and pictures are uploaded once (GpuMeshes, GpuTextures); a material's values are
// read each draw, so whatever the game changes shows the same frame. Each part of a mesh is
// drawn with its own material slot (see MaterialSlotOfPart).
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/frontend/GlProgram.h"
#include "engine/frontend/GpuMeshes.h"
#include "engine/frontend/GpuSkins.h"
#include "engine/frontend/GpuTextures.h"
#include "engine/frontend/ShadowCache.h"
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

    // The lights of this frame, as the shaders take them.
    struct Lighting {
        bool local = false;  // a spot light at `position`
        glm::vec3 position{0.0f};
        glm::vec3 toLight{0.0f, 1.0f, 0.0f};  // a directional light's
        glm::vec3 spotDirection{0.0f, -1.0f, 0.0f};
        glm::vec3 cone{-2.0f, -1.0f, 0.0f};  // cos outer, cos inner, 1 / range^2
        float range = 10.0f;
        float outerAngle = 90.0f;  // degrees
        glm::vec3 color{1.0f};
        glm::vec3 fillDirection{0.0f, -1.0f, 0.0f};
        glm::vec3 fillColor{0.0f};
        glm::vec3 sky{0.0f}, ground{0.0f};
        glm::vec2 shadowBias{0.0015f, 0.004f};
    };
    static Lighting LightingOf(const RenderService& scene);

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
        int skin;        // its bones in skins_, or -1
    };
    void Collect(const RenderService& scene, glm::vec3 viewForward, glm::vec3 cameraPosition);
    glm::mat4 FitLight() const;
    std::vector<CasterPose> CasterPoses() const;
    // Draws what the shadow cache says is due (engine/frontend/ShadowCache.h).
    void UpdateShadows();
    void DrawShadows(GLuint framebuffer, bool clear, const std::set<CasterKey>& casters);
    void DrawLit(const Item& item, GpuTextures& textures);

    // The vertex array an item draws with: its skin's moved vertices, or its mesh's own.
    GLuint VertexArrayOf(const Item& item);

    struct ShadowProgram {
        GlProgram program;
        GLint model = -1, viewProjection = -1;
    };
    ShadowProgram shadow_;
    GpuMeshes meshes_;
    GpuSkins gpuSkins_;
    GLuint shadowTexture_ = 0;
    GLuint shadowFramebuffer_ = 0;
    std::vector<Item> items_;
    std::vector<std::vector<glm::mat4>> skins_;  // this frame's bone matrices per skinned renderer
    std::vector<GLuint> skinArrays_;             // and the vertex arrays of their moved vertices
    std::vector<float> skinnedVertices_;         // scratch for moving one skin's vertices
    int drawCount_ = 0;
    enum class State { Unmade, Ready, Failed } state_ = State::Unmade;

    struct LitUniforms {
        GLint model, normalMatrix, viewProjection, lightViewProjection, color, emission, specular,
            veins, veinBumps, veinScale, veinColor, veinWash, veinSharpness;
    };
    // One lit program per combination of texture, veins, bones and the room's plain shading,
    // built the first time it is needed.
    struct LitVariant {
        std::unique_ptr<GlProgram> program;
        LitUniforms uniforms{};
        std::uint64_t frame = 0;  // the last frame its per-frame values were set in
        bool drawnAhead = false;  // drawn once before it is needed (see DrawLit)
    };
    static constexpr int kTextured = 1;
    static constexpr int kVeined = 2;
    static constexpr int kSkinned = 4;
    static constexpr int kRoom = 8;
    LitVariant* Variant(int flags);
    void SetFrameUniforms(LitVariant& variant);

    LitVariant variants_[16];
    std::string variantError_;
    std::uint64_t frame_ = 0;
    Lighting lighting_;
    glm::mat4 viewProjection_{1.0f};
    glm::mat4 lightViewProjection_{1.0f};
    glm::vec3 cameraPosition_{0.0f};
    ShadowCache shadows_;
    GLuint staticTexture_ = 0;
    GLuint staticFramebuffer_ = 0;
    GLuint shownShadows_ = 0;      // the map the lit pass reads: the still ones' or the whole
    GLuint emptyVertexArray_ = 0;  // the no-size triangle of a draw ahead
    bool splitsFrame_ = false;     // a software rasteriser: the lit pass is handed over in two
};

}  // namespace engine::frontend
