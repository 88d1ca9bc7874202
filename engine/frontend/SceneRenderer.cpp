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

namespace engine::frontend {

namespace {

constexpr int kShadowSize = 1024;
// The key light comes from above, over the player's shoulder; the fill from the far side.
const glm::vec3 kToLight = glm::normalize(glm::vec3(-0.35f, 1.0f, -0.55f));
const glm::vec3 kFillDirection = glm::normalize(glm::vec3(0.6f, -0.3f, -0.7f));
const glm::vec3 kLightColor(1.0f, 0.95f, 0.86f);
const glm::vec3 kSkyColor(0.42f, 0.44f, 0.5f);
const glm::vec3 kGroundColor(0.2f, 0.18f, 0.17f);
const glm::vec3 kClearColor(0.06f, 0.06f, 0.075f);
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

}  // namespace

int MaterialSlotOfPart(int part, int slotCount) {
    if (slotCount <= 0 || part < 0)
        return -1;
    return std::min(part, slotCount - 1);
}

SceneRenderer::~SceneRenderer() {
    if (shadowFramebuffer_)
        glDeleteFramebuffers(1, &shadowFramebuffer_);
    if (shadowTexture_)
        glDeleteTextures(1, &shadowTexture_);
}

bool SceneRenderer::Init(std::string& error) {
    const std::string shadowVertex = std::string(shaders::kVersion) + shaders::kShadowVertex;
    const std::string shadowFragment = std::string(shaders::kVersion) + shaders::kShadowFragment;
    if (!shadowProgram_.Build(shadowVertex, shadowFragment, error))
        return false;
    shadowModel_ = shadowProgram_.Uniform("uModel");
    shadowViewProjection_ = shadowProgram_.Uniform("uLightViewProjection");
    // The plain variant is built now, so a faulty driver shows at start-up.
    if (!Variant(0)) {
        error = variantError_;
        return false;
    }

    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // 16 bits span the light's few metres to a tenth of a millimetre, at half the memory.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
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
    auto program = std::make_unique<GlProgram>();
    if (!program->Build(std::string(shaders::kVersion) + shaders::kLitVertex,
                        defines + shaders::kLitFragment, variantError_))
        return nullptr;
    const auto& p = *program;
    variant.uniforms = {p.Uniform("uModel"),          p.Uniform("uNormalMatrix"),
                        p.Uniform("uViewProjection"), p.Uniform("uLightViewProjection"),
                        p.Uniform("uColor"),          p.Uniform("uEmission"),
                        p.Uniform("uVeins"),          p.Uniform("uVeinBumps"),
                        p.Uniform("uVeinScale"),      p.Uniform("uVeinColor"),
                        p.Uniform("uVeinWash")};
    glUseProgram(p.id());
    glUniform1i(p.Uniform("uTexture"), 0);
    glUniform1i(p.Uniform("uShadowMap"), 1);
    glUniform3fv(p.Uniform("uToLight"), 1, glm::value_ptr(kToLight));
    glUniform3fv(p.Uniform("uLightColor"), 1, glm::value_ptr(kLightColor));
    glUniform3fv(p.Uniform("uFillDirection"), 1, glm::value_ptr(kFillDirection));
    glUniform3fv(p.Uniform("uSkyColor"), 1, glm::value_ptr(kSkyColor));
    glUniform3fv(p.Uniform("uGroundColor"), 1, glm::value_ptr(kGroundColor));
    variant.program = std::move(program);
    return &variant;
}

void SceneRenderer::Collect(const RenderService& scene, glm::vec3 viewForward,
                            glm::vec3 cameraPosition) {
    items_.clear();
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
        const glm::mat4 model = renderer->transform().localToWorldMatrix();
        const glm::mat3 linear(model);
        const float determinant = glm::determinant(linear);
        if (std::abs(determinant) < 1e-12f)
            continue;  // scaled to nothing, like a bump that has not swollen yet
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        const MeshBounds whole = WorldBounds(mesh->bounds, model);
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
            const MeshBounds bounds = partCount > 1 ? WorldBounds(range.bounds, model) : whole;
            items_.push_back({renderer, mesh, range.firstIndex, range.indexCount, material, model,
                              normalMatrix, bounds,
                              glm::dot(bounds.center - cameraPosition, viewForward),
                              material->color().a < 0.999f, enclosing});
        }
    }
}

glm::mat4 SceneRenderer::FitLight() const {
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
    const glm::vec3 up = std::abs(kToLight.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(center + kToLight * (radius * 3.0f), center, up);
    return glm::ortho(-radius, radius, -radius, radius, radius, radius * 5.0f) * view;
}

std::vector<std::int64_t> SceneRenderer::ShadowKey() const {
    std::vector<std::int64_t> key;
    key.reserve(items_.size() * 14);
    for (const Item& item : items_) {
        if (item.transparent || item.enclosing)
            continue;
        key.push_back(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(item.mesh.get())));
        key.push_back(item.firstIndex);
        for (int column = 0; column < 4; ++column) {
            // A millimetre of movement, or a 1/500 turn or stretch.
            const float step = column == 3 ? 1000.0f : 500.0f;
            for (int row = 0; row < 3; ++row)
                key.push_back(std::llround(item.model[column][row] * step));
        }
    }
    return key;
}

void SceneRenderer::DrawShadows(const glm::mat4& lightViewProjection) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(shadowProgram_.id());
    glUniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glDisable(GL_CULL_FACE);  // thin boxes and one-sided planes cast from both sides
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (item.transparent || item.enclosing)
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
        const GpuMesh& gpu = meshes_.Get(item.mesh);
        glUniformMatrix4fv(shadowModel_, 1, GL_FALSE, glm::value_ptr(item.model));
        glBindVertexArray(gpu.vertexArray);
        DrawRange(item.firstIndex, indexCount);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::DrawLit(const Item& item, GpuTextures& textures) {
    const Material& material = *item.material;
    const GLuint texture = textures.Get(material.mainTexture());
    const float veins = material.GetFloat("_DetailAlbedoMapScale");
    const float bumps = material.GetFloat("_DetailNormalMapScale");
    const bool veined = veins > 0.0f || bumps > 0.0f;
    LitVariant* variant = Variant((texture ? kTextured : 0) | (veined ? kVeined : 0));
    if (!variant)
        variant = Variant(0);  // drawn plain rather than not at all
    if (!variant)
        return;
    const LitUniforms& u = variant->uniforms;
    glUseProgram(variant->program->id());
    if (variant->frame != frame_) {
        variant->frame = frame_;
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection_));
        glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE,
                           glm::value_ptr(lightViewProjection_));
        glUniform3fv(variant->program->Uniform("uCameraPosition"), 1,
                     glm::value_ptr(cameraPosition_));
    }
    const GpuMesh& gpu = meshes_.Get(item.mesh);
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(item.normalMatrix));
    glUniform4fv(u.color, 1, glm::value_ptr(material.color()));
    const glm::vec3 emission =
        glm::vec3(material.GetColor("_EmissionColor")) * 0.6f + item.renderer->highlight();
    glUniform3fv(u.emission, 1, glm::value_ptr(emission));
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    if (veined) {
        // Bloodshot eyes go red; skin goes grey-violet with dark veins.
        const bool eye = IsShader(material, "Patient/Eye");
        const float size = std::max({item.mesh->bounds.extents.x, item.mesh->bounds.extents.y,
                                     item.mesh->bounds.extents.z, 0.001f});
        glUniform1f(u.veins, veins);
        glUniform1f(u.veinBumps, bumps);
        glUniform1f(u.veinScale, (eye ? 7.0f : 9.0f) / size);
        glUniform3f(u.veinColor, eye ? 0.85f : 0.42f, eye ? 0.12f : 0.3f, eye ? 0.12f : 0.5f);
        glUniform1f(u.veinWash, eye ? 0.55f : 0.6f);
    }
    glBindVertexArray(gpu.vertexArray);
    DrawRange(item.firstIndex, item.indexCount);
    ++drawCount_;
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
    Collect(*scene, camera->transform().forward(), cameraPosition);
    if (items_.empty())
        return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // The shadow map is drawn again only when a caster moved or changed shape enough to show.
    std::vector<std::int64_t> casters = ShadowKey();
    if (casters != shadowKey_) {
        shadowKey_ = std::move(casters);
        lightViewProjection_ = FitLight();
        DrawShadows(lightViewProjection_);
    }

    glViewport(0, 0, viewport.x, viewport.y);
    ++frame_;
    viewProjection_ = viewProjection;
    cameraPosition_ = cameraPosition;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);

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
    for (const Item* item : visible) {
        if (item->transparent) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        DrawLit(*item, textures);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    items_.clear();  // holds the frame's meshes and materials only while drawing
}

}  // namespace engine::frontend
