#include "engine/frontend/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/camera/Camera.h"
#include "engine/frontend/SceneShaders.h"
#include "engine/render/Light.h"
#include "engine/render/Skinning.h"

namespace engine::frontend {

namespace {

constexpr int kShadowSize = 768;
// Without a light of the scene's own: a key light from above, over the player's shoulder, and
// a fill from the far side.
const glm::vec3 kToLight = glm::normalize(glm::vec3(-0.35f, 1.0f, -0.55f));
const glm::vec3 kFillDirection = glm::normalize(glm::vec3(0.6f, -0.3f, -0.7f));
const glm::vec3 kLightColor(1.0f, 0.95f, 0.86f);
const glm::vec3 kSkyColor(0.42f, 0.44f, 0.5f);
const glm::vec3 kGroundColor(0.2f, 0.18f, 0.17f);
const glm::vec3 kClearColor(0.06f, 0.06f, 0.075f);
// A spot light's shadow map starts this close to the lamp.
constexpr float kSpotShadowNear = 0.1f;
// A lamp's shadows cover the middle of its cone, where the table and the patients are; the
// rim of a wide cone lights walls and floor unshadowed, and the map's texels stay fine.
constexpr float kSpotShadowAngle = 100.0f;
// A frame of fewer opaque draws is handed to a software rasteriser whole (see Draw).
constexpr std::size_t kSplitDraws = 8;
// Objects at least this big (half size) are taken for the room around the scene, walls and
// floors: they receive shadows but cast none, and draw after everything they enclose.
constexpr float kEnclosingExtent = 2.0f;

MeshBounds WorldBounds(const MeshBounds& local, const glm::mat4& model) {
    const glm::vec3 center = glm::vec3(model * glm::vec4(local.center, 1.0f));
    const glm::mat3 axes(model);
    glm::vec3 extents(0.0f);
    for (int i = 0; i < 3; ++i)
        extents += glm::abs(axes[i]) * local.extents[i];
    return {center, extents};
}

// False when the box lies wholly outside one side of the view.
bool InView(const MeshBounds& box, const glm::mat4& viewProjection) {
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                             corner & 4 ? 1.0f : -1.0f);
        const glm::vec4 p = viewProjection * glm::vec4(box.center + sign * box.extents, 1.0f);
        outside[0] += p.x < -p.w;
        outside[1] += p.x > p.w;
        outside[2] += p.y < -p.w;
        outside[3] += p.y > p.w;
        outside[4] += p.z < -p.w;
        outside[5] += p.z > p.w;
    }
    return std::none_of(std::begin(outside), std::end(outside), [](int n) { return n == 8; });
}

bool IsShader(const Material& material, std::string_view name) {
    return material.shader() == name;
}

void DrawRange(std::uint32_t firstIndex, std::uint32_t indexCount) {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(firstIndex) *
                                                 sizeof(std::uint32_t)));
}

// A depth texture the lit pass can compare against, and the framebuffer that draws into it.
bool MakeDepthTarget(GLuint& texture, GLuint& framebuffer) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // 16 bits span the light's few metres to a tenth of a millimetre, at half the memory.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

}  // namespace

int MaterialSlotOfPart(int part, int slotCount) {
    if (slotCount <= 0 || part < 0)
        return -1;
    return std::min(part, slotCount - 1);
}

SceneRenderer::~SceneRenderer() {
    if (emptyVertexArray_)
        glDeleteVertexArrays(1, &emptyVertexArray_);
    if (shadowFramebuffer_)
        glDeleteFramebuffers(1, &shadowFramebuffer_);
    if (shadowTexture_)
        glDeleteTextures(1, &shadowTexture_);
    if (staticFramebuffer_)
        glDeleteFramebuffers(1, &staticFramebuffer_);
    if (staticTexture_)
        glDeleteTextures(1, &staticTexture_);
}

bool SceneRenderer::Init(std::string& error) {
    if (!shadow_.program.Build(std::string(shaders::kVersion) + shaders::kShadowVertex,
                               std::string(shaders::kVersion) + shaders::kShadowFragment, error))
        return false;
    shadow_.model = shadow_.program.Uniform("uModel");
    shadow_.viewProjection = shadow_.program.Uniform("uLightViewProjection");
    // The plain variant is built now, so a faulty driver shows at start-up.
    if (!Variant(0)) {
        error = variantError_;
        return false;
    }

    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    splitsFrame_ =
        renderer && std::string_view(renderer).find("llvmpipe") != std::string_view::npos;
    glGenVertexArrays(1, &emptyVertexArray_);
    if (!MakeDepthTarget(shadowTexture_, shadowFramebuffer_) ||
        !MakeDepthTarget(staticTexture_, staticFramebuffer_)) {
        error = "the shadow map's framebuffer is incomplete";
        return false;
    }
    return true;
}

SceneRenderer::LitVariant* SceneRenderer::Variant(int flags) {
    LitVariant& variant = variants_[flags];
    if (variant.program)
        return &variant;
    std::string defines = shaders::kVersion;
    if (flags & kTextured)
        defines += "#define TEXTURED\n";
    if (flags & kVeined)
        defines += "#define VEINS\n";
    if (flags & kSkinned)
        defines += "#define SKINNED\n";
    if (flags & kRoom)
        defines += "#define ROOM\n";
    auto program = std::make_unique<GlProgram>();
    if (!program->Build(defines + shaders::kLightFunctions + shaders::kLitVertex,
                        defines + shaders::kLitFragmentPrecision + shaders::kLightFunctions +
                            shaders::kLitFragment,
                        variantError_))
        return nullptr;
    const auto& p = *program;
    variant.uniforms = {p.Uniform("uModel"),          p.Uniform("uNormalMatrix"),
                        p.Uniform("uViewProjection"), p.Uniform("uLightViewProjection"),
                        p.Uniform("uColor"),          p.Uniform("uEmission"),
                        p.Uniform("uSpecular"),       p.Uniform("uVeins"),
                        p.Uniform("uVeinBumps"),      p.Uniform("uVeinScale"),
                        p.Uniform("uVeinColor"),      p.Uniform("uVeinWash"),
                        p.Uniform("uVeinSharpness")};
    glUseProgram(p.id());
    glUniform1i(p.Uniform("uTexture"), 0);
    glUniform1i(p.Uniform("uShadowMap"), 1);
    variant.program = std::move(program);
    variant.frame = 0;
    return &variant;
}

void SceneRenderer::SetFrameUniforms(LitVariant& variant) {
    if (variant.frame == frame_)
        return;
    variant.frame = frame_;
    const GlProgram& p = *variant.program;
    const LitUniforms& u = variant.uniforms;
    const Lighting& l = lighting_;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection_));
    glUniform3fv(p.Uniform("uCameraPosition"), 1, glm::value_ptr(cameraPosition_));
    glUniform3fv(p.Uniform("uToLight"), 1, glm::value_ptr(l.toLight));
    glUniform3fv(p.Uniform("uLightPosition"), 1, glm::value_ptr(l.position));
    glUniform1f(p.Uniform("uLocal"), l.local ? 1.0f : 0.0f);
    glUniform3fv(p.Uniform("uSpotDirection"), 1, glm::value_ptr(l.spotDirection));
    glUniform3fv(p.Uniform("uSpotCone"), 1, glm::value_ptr(l.cone));
    glUniform2fv(p.Uniform("uShadowBias"), 1, glm::value_ptr(l.shadowBias));
    glUniform3fv(p.Uniform("uLightColor"), 1, glm::value_ptr(l.color));
    glUniform3fv(p.Uniform("uFillDirection"), 1, glm::value_ptr(l.fillDirection));
    glUniform3fv(p.Uniform("uFillColor"), 1, glm::value_ptr(l.fillColor));
    glUniform3fv(p.Uniform("uSkyColor"), 1, glm::value_ptr(l.sky));
    glUniform3fv(p.Uniform("uGroundColor"), 1, glm::value_ptr(l.ground));
}

SceneRenderer::Lighting SceneRenderer::LightingOf(const RenderService& scene) {
    Lighting l;
    const Light* key = nullptr;
    const Light* fill = nullptr;
    for (const Ref<Light>& ref : scene.lights()) {
        const Light* light = ref.TryGet();
        if (!light)
            continue;
        if (!key)
            key = light;
        else if (!fill && light->type == Light::Type::Directional)
            fill = light;
    }
    if (!key) {
        l.toLight = kToLight;
        l.color = kLightColor;
        l.fillDirection = kFillDirection;
        l.fillColor = glm::vec3(0.22f);
        l.sky = kSkyColor;
        l.ground = kGroundColor;
        return l;
    }
    const Transform& t = key->transform();
    l.color = key->color * key->intensity;
    l.sky = key->ambientSky;
    l.ground = key->ambientGround;
    if (key->type == Light::Type::Spot) {
        l.local = true;
        l.position = t.position();
        l.spotDirection = t.forward();
        l.range = key->range;
        l.outerAngle = key->spotAngle;
        l.cone = {std::cos(glm::radians(key->spotAngle * 0.5f)),
                  std::cos(glm::radians(key->innerSpotAngle * 0.5f)),
                  1.0f / (key->range * key->range)};
        if (l.cone.y <= l.cone.x)
            l.cone.y = l.cone.x + 1e-3f;
        // Perspective depth is finer near the lamp: a smaller bias does.
        l.shadowBias = {0.0004f, 0.0015f};
    } else {
        l.toLight = -t.forward();
    }
    if (fill) {
        l.fillDirection = fill->transform().forward();
        l.fillColor = fill->color * fill->intensity;
    }
    return l;
}

void SceneRenderer::Collect(const RenderService& scene, glm::vec3 viewForward,
                            glm::vec3 cameraPosition) {
    items_.clear();
    std::size_t skinCount = 0;
    for (const Ref<Renderer>& ref : scene.renderers()) {
        const Renderer* renderer = ref.TryGet();
        if (!renderer)
            continue;
        const auto& slots = renderer->sharedMaterials();
        if (slots.empty())
            continue;
        auto mesh = renderer->mesh();
        if (!mesh || mesh->indices.empty())
            continue;
        glm::mat4 model = renderer->transform().localToWorldMatrix();
        MeshBounds whole;
        int skin = -1;
        const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(renderer);
        if (skinned && skinned->hasSkin() && mesh->skinned()) {
            if (skins_.size() <= skinCount) {
                skins_.resize(skinCount + 1);
                skinArrays_.resize(skinCount + 1);
            }
            if (!skinned->SkinMatrices(skins_[skinCount]))
                continue;
            SkinVertices(*mesh, skins_[skinCount], skinnedVertices_);
            skinArrays_[skinCount] =
                gpuSkins_.Upload(renderer, mesh, meshes_.Get(mesh), skinnedVertices_);
            skin = static_cast<int>(skinCount++);
            whole = skinned->SkinnedBounds(skins_[static_cast<std::size_t>(skin)]);
            model = glm::mat4(1.0f);  // the bones place it
        } else {
            whole = WorldBounds(mesh->bounds, model);
        }
        const glm::mat3 linear(model);
        const float determinant = glm::determinant(linear);
        if (std::abs(determinant) < 1e-12f)
            continue;  // scaled to nothing, like a bump that has not swollen yet
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        const bool enclosing =
            std::max({whole.extents.x, whole.extents.y, whole.extents.z}) >= kEnclosingExtent;
        const auto partCount = static_cast<int>(mesh->parts.size());
        for (int part = 0; part < partCount; ++part) {
            const Mesh::Part& range = mesh->parts[static_cast<std::size_t>(part)];
            const int slot = MaterialSlotOfPart(part, static_cast<int>(slots.size()));
            const Material* material =
                slot < 0 ? nullptr : slots[static_cast<std::size_t>(slot)].get();
            if (!material || range.indexCount == 0)
                continue;
            // A skinned part's box follows the bones it leans on: the gown of a player seen
            // as forearms is out of the view even where the hands are in it.
            const MeshBounds bounds =
                partCount == 1 ? whole
                : skin < 0     ? WorldBounds(range.bounds, model)
                               : SkinnedMeshRenderer::SkinnedBounds(
                                     range.jointBounds, skins_[static_cast<std::size_t>(skin)], whole);
            items_.push_back({renderer, mesh, range.firstIndex, range.indexCount, material, model,
                              normalMatrix, bounds,
                              glm::dot(bounds.center - cameraPosition, viewForward),
                              material->color().a < 0.999f, enclosing, skin});
        }
    }
}

glm::mat4 SceneRenderer::FitLight() const {
    const Lighting& l = lighting_;
    if (l.local) {
        // The lamp's own view: its cone, out to its range.
        const glm::vec3 d = l.spotDirection;
        const glm::vec3 up = std::abs(d.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const float fov = glm::radians(std::min(l.outerAngle + 4.0f, kSpotShadowAngle));
        return glm::perspective(fov, 1.0f, kSpotShadowNear, l.range) *
               glm::lookAt(l.position, l.position + d, up);
    }
    glm::vec3 low(1e30f), high(-1e30f);
    bool any = false;
    for (const bool largeToo : {false, true}) {
        for (const Item& item : items_) {
            if (item.transparent || (!largeToo && item.enclosing))
                continue;
            low = glm::min(low, item.bounds.min());
            high = glm::max(high, item.bounds.max());
            any = true;
        }
        if (any)
            break;
    }
    if (!any)
        return glm::mat4(1.0f);
    // Steady steps, so the shadows do not shimmer as the fitted box breathes.
    const glm::vec3 center = glm::round((low + high) * 0.5f * 20.0f) / 20.0f;
    const float radius =
        std::ceil(std::max(glm::length(high - low) * 0.5f, 0.05f) * 10.0f) / 10.0f + 0.1f;
    const glm::vec3 toLight = l.toLight;
    const glm::vec3 up = std::abs(toLight.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(center + toLight * (radius * 3.0f), center, up);
    return glm::ortho(-radius, radius, -radius, radius, radius, radius * 5.0f) * view;
}

std::vector<CasterPose> SceneRenderer::CasterPoses() const {
    std::vector<CasterPose> poses;
    // A millimetre of movement or a 1/200 turn or stretch shows; a bone's under a degree or
    // half a centimetre does not, so a patient's breathing draws the shadows again only now
    // and then.
    const auto add = [](CasterPose& pose, const glm::mat4& m, float turn, float move) {
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 3; ++row) {
                pose.values.push_back(m[column][row]);
                pose.tolerances.push_back(column == 3 ? move : turn);
            }
        }
    };
    const Renderer* last = nullptr;
    for (const Item& item : items_) {
        if (item.transparent || item.enclosing || item.renderer == last)
            continue;
        last = item.renderer;
        CasterPose& pose = poses.emplace_back();
        pose.key = {item.renderer, item.mesh.get()};
        pose.skinned = item.skin >= 0;
        if (pose.skinned) {
            for (const glm::mat4& bone : skins_[static_cast<std::size_t>(item.skin)])
                add(pose, bone, 0.015f, 0.005f);
        } else {
            add(pose, item.model, 0.005f, 0.001f);
        }
    }
    return poses;
}

void SceneRenderer::UpdateShadows() {
    const ShadowPlan plan = shadows_.Update(CasterPoses(), FitLight(), frame_);
    lightViewProjection_ = plan.light;
    if (plan.still != ShadowPlan::Still::Kept)
        DrawShadows(staticFramebuffer_, plan.still == ShadowPlan::Still::Redrawn,
                    plan.stillCasters);
    if (plan.redrawMoving) {
        // The moving ones over a copy of the still ones' map.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, staticFramebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFramebuffer_);
        glBlitFramebuffer(0, 0, kShadowSize, kShadowSize, 0, 0, kShadowSize, kShadowSize,
                          GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        DrawShadows(shadowFramebuffer_, false, plan.movingCasters);
    }
    if (plan.shown == ShadowPlan::Shown::Still)
        shownShadows_ = staticTexture_;
    if (plan.shown == ShadowPlan::Shown::Moving)
        shownShadows_ = shadowTexture_;
}

void SceneRenderer::DrawShadows(GLuint framebuffer, bool clear,
                                const std::set<CasterKey>& casters) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, kShadowSize, kShadowSize);
    if (clear)
        glClear(GL_DEPTH_BUFFER_BIT);
    if (casters.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glUseProgram(shadow_.program.id());
    glUniformMatrix4fv(shadow_.viewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection_));
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    // The faces turned from the light cast: the models are closed, it halves the work, and a lit
    // surface is not shadowed by itself.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CW);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (item.transparent || item.enclosing ||
            !casters.count(CasterKey{item.renderer, item.mesh.get()}))
            continue;
        // A renderer's casting parts that follow each other in its indices are one draw.
        std::uint32_t indexCount = item.indexCount;
        while (i + 1 < items_.size()) {
            const Item& next = items_[i + 1];
            if (next.renderer != item.renderer || next.transparent ||
                next.firstIndex != item.firstIndex + indexCount)
                break;
            indexCount += next.indexCount;
            ++i;
        }
        glUniformMatrix4fv(shadow_.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glBindVertexArray(VertexArrayOf(item));
        DrawRange(item.firstIndex, indexCount);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GLuint SceneRenderer::VertexArrayOf(const Item& item) {
    return item.skin >= 0 ? skinArrays_[static_cast<std::size_t>(item.skin)]
                          : meshes_.Get(item.mesh).vertexArray;
}

void SceneRenderer::DrawLit(const Item& item, GpuTextures& textures) {
    const Material& material = *item.material;
    const GLuint texture = textures.Get(material.mainTexture());
    const float veins = material.GetFloat("_DetailAlbedoMapScale");
    const float bumps = material.GetFloat("_DetailNormalMapScale");
    const bool veined = veins > 0.0f || bumps > 0.0f;
    const bool skinned = item.skin >= 0;
    // Walls and the like may take no shadows (material float "_ReceiveShadows" 0).
    const bool plain =
        material.HasProperty("_ReceiveShadows") && material.GetFloat("_ReceiveShadows") <= 0.0f;
    const int flags = (texture ? kTextured : 0) | (veined ? kVeined : 0) | (plain ? kRoom : 0);
    LitVariant* variant = Variant(flags | (skinned ? kSkinned : 0));
    if (!variant)
        variant = Variant(skinned ? kSkinned : 0);  // drawn plain rather than not at all
    if (!variant)
        return;
    const LitUniforms& u = variant->uniforms;
    glUseProgram(variant->program->id());
    SetFrameUniforms(*variant);
    if (!skinned) {
        glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(item.normalMatrix));
    }
    glUniform4fv(u.color, 1, glm::value_ptr(material.color()));
    const glm::vec3 emission =
        glm::vec3(material.GetColor("_EmissionColor")) * 0.6f + item.renderer->highlight();
    glUniform3fv(u.emission, 1, glm::value_ptr(emission));
    // Glossy candy and metal, matt cloth and wood; without a gloss, a soft sheen.
    if (material.HasProperty("_Glossiness")) {
        const float gloss = std::clamp(material.GetFloat("_Glossiness"), 0.0f, 1.0f);
        glUniform2f(u.specular, 0.03f + 0.55f * gloss * gloss, 6.0f + 90.0f * gloss);
    } else {
        glUniform2f(u.specular, 0.25f, 48.0f);
    }
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    if (veined) {
        // Bloodshot eyes go red; skin goes grey-violet with dark veins.
        const bool eye = IsShader(material, "Patient/Eye");
        // An eye's pattern follows one eyeball's size, even where both eyes are one mesh.
        const glm::vec3 e = item.mesh->bounds.extents;
        const float size =
            std::max(eye ? std::min({e.x, e.y, e.z}) : std::max({e.x, e.y, e.z}), 0.001f);
        glUniform1f(u.veins, veins);
        glUniform1f(u.veinBumps, bumps);
        // A whole patient is one skinned mesh: its veins are finer than its size says.
        glUniform1f(u.veinScale, (eye ? 7.0f : skinned ? 40.0f : 9.0f) / size);
        glUniform3f(u.veinColor, eye ? 0.85f : 0.42f, eye ? 0.12f : 0.3f, eye ? 0.12f : 0.5f);
        glUniform1f(u.veinWash, eye ? 0.55f : 0.6f);
        glUniform1f(u.veinSharpness, skinned ? 9.0f : 5.0f);
    }
    glBindVertexArray(VertexArrayOf(item));
    DrawRange(item.firstIndex, item.indexCount);
    ++drawCount_;
    // A material that can grow veins shows them some time into the match; the software
    // renderer compiles a program for the state it draws in on its first draw (a 10 ms
    // stall), so the veined one is drawn once ahead, in the same state, as a triangle of no
    // size (no attributes: every corner at the origin).
    const bool veinable = material.HasProperty("_DetailAlbedoMapScale") ||
                          material.HasProperty("_DetailNormalMapScale");
    if (veinable && !veined) {
        LitVariant* ahead = Variant(flags | kVeined | (skinned ? kSkinned : 0));
        if (ahead && !ahead->drawnAhead) {
            ahead->drawnAhead = true;
            glUseProgram(ahead->program->id());
            glBindVertexArray(emptyVertexArray_);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
    }
}

void SceneRenderer::Draw(const RenderService* scene, const Camera* camera, glm::ivec2 viewport,
                         GpuTextures& textures) {
    drawCount_ = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewport.x, viewport.y);
    glClearColor(kClearColor.r, kClearColor.g, kClearColor.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!scene || !camera || scene->renderers().empty())
        return;

    if (state_ == State::Unmade) {
        std::string error;
        state_ = Init(error) ? State::Ready : State::Failed;
        if (state_ == State::Failed)
            Log::Error("the 3D view cannot be drawn: " + error);
    }
    if (state_ != State::Ready)
        return;
    const glm::mat4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
    const glm::vec3 cameraPosition = camera->transform().position();
    lighting_ = LightingOf(*scene);
    Collect(*scene, camera->transform().forward(), cameraPosition);
    if (items_.empty())
        return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // The shadow map is drawn again only when a caster moved or changed shape enough to show.
    UpdateShadows();

    glViewport(0, 0, viewport.x, viewport.y);
    ++frame_;
    viewProjection_ = viewProjection;
    cameraPosition_ = cameraPosition;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shownShadows_);

    // Meshes are wound clockwise seen from outside (see engine/render/Mesh.h).
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);

    std::vector<const Item*> visible;
    visible.reserve(items_.size());
    for (const Item& item : items_) {
        if (InView(item.bounds, viewProjection))
            visible.push_back(&item);
    }
    // Opaque front to back and the room last, so hidden fragments are rejected before shading;
    // then the see-through ones back to front.
    std::stable_sort(visible.begin(), visible.end(), [](const Item* a, const Item* b) {
        if (a->transparent != b->transparent)
            return !a->transparent;
        if (a->transparent)
            return a->depth > b->depth;
        if (a->enclosing != b->enclosing)
            return !a->enclosing;
        return a->depth < b->depth;
    });
    // Mesa's software renderer sets up every draw on this thread and rasterises on its own
    // threads only when the frame is handed over: handing over the first half of the opaque
    // draws lets them be rasterised while the rest are set up.
    const auto opaque = static_cast<std::size_t>(std::count_if(
        visible.begin(), visible.end(), [](const Item* i) { return !i->transparent; }));
    const std::size_t handOverAfter = splitsFrame_ && opaque >= kSplitDraws ? opaque / 2 : 0;
    for (std::size_t i = 0; i < visible.size(); ++i) {
        const Item* item = visible[i];
        if (item->transparent) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        DrawLit(*item, textures);
        if (i + 1 == handOverAfter)
            glFlush();
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    items_.clear();  // holds the frame's meshes and materials only while drawing
    gpuSkins_.Sweep();
}

}  // namespace engine::frontend
