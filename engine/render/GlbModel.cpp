/*
 * Turns a binary glTF file into a Model holding meshes with materials, skins and a JSON tree of
 * objects. ReadGlbFile takes a cached model or reads the bytes, ReadGlbModel checks the container,
 * has tinygltf parse it and builds the parts, and Model::BoundTo puts in the store's materials. A
 * fault found while building is thrown by Fail and becomes an error text and a null result in
 * ReadGlbModel. Geometry is mirrored along z on the way in, so positions, normals, triangle order,
 * rotations and inverse binds must change together.
 */
#define GLM_ENABLE_EXPERIMENTAL  // glm::decompose
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/ContentCache.h"
#include "engine/Resources.h"
#include "engine/render/Model.h"

namespace engine {

namespace {

// What a faulty file may ask for before it is refused: enough for any phone-sized model.
constexpr std::size_t kMaxVertices = 1u << 20;
// Three corners for each of 1,048,576 triangles. ReadMesh applies this and the vertex limit to the
// whole mesh, adding up its primitives.
constexpr std::size_t kMaxIndices = 3u << 20;
constexpr std::size_t kMaxNodes = 4096;
// Bounds the recursion in Objects and the climb in PathOf.
constexpr int kMaxDepth = 64;
// The drawing front-end moves a skinned mesh with at most this many bones.
constexpr std::size_t kMaxBones = 32;

// A type of its own, so that the catch in ReadGlbModel turns only faults of the file into an error
// text and lets other exceptions pass.
struct GlbFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Does not return, so code after a failed check may rely on what was checked.
[[noreturn]] void Fail(const std::string& what) {
    throw GlbFault(what);
}

// glTF is right-handed; negating z changes the handedness, so (1, 2, 3) becomes (1, 2, -3).
glm::vec3 Mirror(glm::vec3 v) {
    return {v.x, v.y, -v.z};
}
// Mirroring z reverses turns about x and y and keeps those about z: a quarter turn about +y
// becomes one about -y. The constructor takes w first.
glm::quat Mirror(glm::quat q) {
    return {q.w, -q.x, -q.y, q.z};
}
// The mirror is its own inverse, so the result applied to a mirrored point gives the mirror of
// what m gives for the original point.
glm::mat4 Mirror(const glm::mat4& m) {
    const glm::mat4 s = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return s * m * s;
}

// Converts linear light to display values with a 2.2 gamma: 0.5 becomes about 0.73 and 1 stays 1.
// Values above 1 are kept, up to about 6.6.
float ToDisplay(double linear) {
    // The negated test also sends NaN to zero; the cap of 64 below keeps infinity out.
    if (!(linear > 0.0))
        return 0.0f;
    return static_cast<float>(std::pow(std::min(linear, 64.0), 1.0 / 2.2));
}

bool Finite(const float* values, std::size_t count) {
    return std::all_of(values, values + count, [](float v) { return std::isfinite(v); });
}

// ---- accessors ----

std::size_t ComponentBytes(int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        // Zero marks a type that is not known here, and View refuses it.
        default:
            return 0;
    }
}

// One accessor's bytes, checked to lie inside its buffer.
struct AccessorView {
    // Points into the parsed model's buffer, so a view must not outlive that model.
    const unsigned char* data = nullptr;
    std::size_t count = 0;
    std::size_t stride = 0;
    int components = 0;
    int componentType = 0;
    bool normalized = false;

    // Makes no range check of its own: View has proved that elements below count fit, and the
    // caller must keep component below components.
    float Component(std::size_t element, int component) const {
        const unsigned char* p =
            data + element * stride +
            static_cast<std::size_t>(component) * ComponentBytes(componentType);
        switch (componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float v;
                // Copied rather than cast, because the file's offsets need not be aligned for the
                // type.
                std::memcpy(&v, p, 4);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return normalized ? *p / 255.0f : static_cast<float>(*p);
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const auto v = static_cast<float>(static_cast<signed char>(*p));
                // Signed ranges have one more step below zero: -128 / 127 is about -1.008 and is
                // held at -1.
                return normalized ? std::max(v / 127.0f, -1.0f) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p, 2);
                return normalized ? v / 65535.0f : static_cast<float>(v);
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                std::int16_t v;
                std::memcpy(&v, p, 2);
                return normalized ? std::max(v / 32767.0f, -1.0f) : static_cast<float>(v);
            }
            // Of the types View lets through, only unsigned int is left here; as a float it is
            // exact up to 16,777,216.
            default: {
                std::uint32_t v;
                std::memcpy(&v, p, 4);
                return static_cast<float>(v);
            }
        }
    }
    // Reads whole numbers without passing through float, so a large index reaches the range check
    // unrounded.
    std::uint32_t Index(std::size_t element) const {
        const unsigned char* p = data + element * stride;
        switch (componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return *p;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p, 2);
                return v;
            }
            // Takes four bytes for every other type, so the caller must first refuse signed and
            // float indices; ReadMesh does.
            default: {
                std::uint32_t v;
                std::memcpy(&v, p, 4);
                return v;
            }
        }
    }
};

// Follows the file's links from accessor to buffer view to buffer and checks each before using it.
// Once it returns, every element below count can be read without further checks. The text in what
// opens each error message.
AccessorView View(const tinygltf::Model& model, int index, const std::string& what,
                  std::size_t maxCount) {
    if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size())
        Fail(what + ": no accessor " + std::to_string(index));
    const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(index)];
    // A sparse accessor replaces some elements from a second list; reading only the base data
    // would give wrong values unnoticed.
    if (accessor.sparse.isSparse)
        Fail(what + ": sparse accessors are not read");
    if (accessor.bufferView < 0 ||
        static_cast<std::size_t>(accessor.bufferView) >= model.bufferViews.size())
        Fail(what + ": the accessor has no buffer view");
    const tinygltf::BufferView& view =
        model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size())
        Fail(what + ": the buffer view has no buffer");
    const auto& buffer = model.buffers[static_cast<std::size_t>(view.buffer)].data;
    const std::size_t componentBytes = ComponentBytes(accessor.componentType);
    const int components =
        tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    if (componentBytes == 0 || components <= 0)
        Fail(what + ": unknown element type");
    // Zero must be refused here, since count - 1 below would wrap round.
    if (accessor.count == 0 || accessor.count > maxCount)
        Fail(what + ": " + std::to_string(accessor.count) + " elements");
    const std::size_t elementBytes = componentBytes * static_cast<std::size_t>(components);
    // A stride of zero means tightly packed, so three floats advance by 12 bytes.
    const std::size_t stride = view.byteStride ? view.byteStride : elementBytes;
    if (stride < elementBytes || stride > 1024)
        Fail(what + ": the stride does not fit the elements");
    // The offset is tested first, so the subtraction cannot wrap; adding offset and length could
    // overflow.
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
        Fail(what + ": the buffer view lies outside its buffer");
    // The last element needs only its own bytes: three elements of 12 bytes at stride 32 span 76
    // bytes, not 96. The limits on count and stride keep the product small enough even for a
    // 32-bit size_t.
    const std::size_t span = stride * (accessor.count - 1) + elementBytes;
    if (accessor.byteOffset > view.byteLength || span > view.byteLength - accessor.byteOffset)
        Fail(what + ": the accessor lies outside its buffer view");
    AccessorView out;
    out.data = buffer.data() + view.byteOffset + accessor.byteOffset;
    out.count = accessor.count;
    out.stride = stride;
    out.components = components;
    out.componentType = accessor.componentType;
    out.normalized = accessor.normalized;
    return out;
}

// Returns null only when the primitive lacks the attribute, which lets callers treat it as
// optional; one that is present but faulty fails through View. The pointer returned is the
// caller's own out.
const AccessorView* Attribute(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                              const char* name, const std::string& what, AccessorView& out) {
    const auto it = primitive.attributes.find(name);
    if (it == primitive.attributes.end())
        return nullptr;
    out = View(model, it->second, what + " " + name, kMaxVertices);
    return &out;
}

// ---- materials ----

std::string MaterialName(const tinygltf::Model& model, int index) {
    // The index must already be checked. Unnamed materials are told apart by their index, such as
    // Material2.
    const tinygltf::Material& source = model.materials[static_cast<std::size_t>(index)];
    return source.name.empty() ? "Material" + std::to_string(index) : source.name;
}

// The name of the store's material a primitive's material is looked up as, or "".
std::string StoreMaterialName(const tinygltf::Model& model, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= model.materials.size())
        return {};
    const std::string name = MaterialName(model, index);
    // A slash would make the name a path to somewhere else in the store, so the file's own
    // material is used instead.
    return name.find('/') == std::string::npos ? name : std::string();
}

std::shared_ptr<Material> MaterialOf(const tinygltf::Model& model, int index,
                                     const std::string& storePath, ResourceStore* store,
                                     std::map<int, std::shared_ptr<Material>>& made) {
    // One map serves the whole file, so primitives with the same index share one material across
    // meshes. BoundTo relies on this sharing when it replaces materials by pointer.
    if (const auto it = made.find(index); it != made.end())
        return it->second;
    std::shared_ptr<Material> material;
    // Primitives that name no material have index -1, and so share a single default.
    if (index < 0 || static_cast<std::size_t>(index) >= model.materials.size()) {
        material = std::make_shared<Material>();
        material->SetIdentity("Default", storePath + "/Default");
    } else {
        const tinygltf::Material& source = model.materials[static_cast<std::size_t>(index)];
        const std::string name = MaterialName(model, index);
        // A material of that name in the store wins over the one in the file. Without a store the
        // file's own is built, and BoundTo looks for the store's later.
        if (store && !StoreMaterialName(model, index).empty())
            material = store->Load<Material>("Materials/" + name);
        if (!material) {
            material = std::make_shared<Material>();
            material->SetIdentity(name, storePath + "/" + name);
            const auto& base = source.pbrMetallicRoughness.baseColorFactor;
            glm::vec4 color(1.0f);
            // glTF gives base colours in linear light; alpha is coverage rather than light and is
            // not converted.
            for (std::size_t i = 0; i < 4 && i < base.size(); ++i)
                color[static_cast<int>(i)] =
                    i < 3 ? ToDisplay(base[i]) : static_cast<float>(base[i]);
            // glTF uses alpha for blending only in BLEND mode. NaN has to go here too, because the
            // clamp below would let it through.
            if (source.alphaMode != "BLEND" || !std::isfinite(color.a))
                color.a = 1.0f;
            color.a = std::clamp(color.a, 0.0f, 1.0f);
            material->SetColor(color);
            const auto& e = source.emissiveFactor;
            // Without any light of its own, the material does not get the property at all.
            if (e.size() == 3 && (e[0] > 0.0 || e[1] > 0.0 || e[2] > 0.0))
                material->SetColor("_EmissionColor", glm::vec4(ToDisplay(e[0]), ToDisplay(e[1]),
                                                               ToDisplay(e[2]), 1.0f));
            const double rough = source.pbrMetallicRoughness.roughnessFactor;
            // Smoothness is the opposite of roughness: 0.3 becomes 0.7. A value that is not finite
            // gives the middle.
            material->SetFloat("_Glossiness",
                               std::isfinite(rough)
                                   ? static_cast<float>(1.0 - std::clamp(rough, 0.0, 1.0))
                                   : 0.5f);
        }
    }
    made.emplace(index, material);
    return material;
}

// ---- meshes ----

void Extend(MeshBounds& box, bool& any, glm::vec3 p) {
    // The first point replaces the box instead of growing it, otherwise the box's initial content
    // would count as part of the shape. The caller keeps the flag alongside the box.
    if (!any) {
        box = {p, glm::vec3(0.0f)};
        any = true;
        return;
    }
    box = MeshBounds::FromMinMax(glm::min(box.min(), p), glm::max(box.max(), p));
}

// Joins all primitives into one set of vertex and index arrays, with one part and one material per
// primitive in the same order. The vertex arrays run in parallel, so an attribute that is kept at
// all must get an entry for every vertex, including those of primitives that lack it. Throws on
// the first fault.
ModelMesh ReadMesh(const tinygltf::Model& model, const tinygltf::Mesh& source,
                   const std::string& name, const std::string& storePath, ResourceStore* store,
                   std::map<int, std::shared_ptr<Material>>& materials) {
    auto mesh = std::make_shared<Mesh>();
    mesh->key = "model " + storePath + "#" + name;
    ModelMesh out;
    out.name = name;
    bool anyColors = false, anySkin = false;
    // Looked at before any vertex is added: if the first primitive had no colours and the second
    // did, the colour array would otherwise start too late.
    for (const auto& primitive : source.primitives) {
        anyColors |= primitive.attributes.count("COLOR_0") > 0;
        anySkin |= primitive.attributes.count("JOINTS_0") > 0;
    }
    bool anyBounds = false;
    std::vector<bool> jointSeen;
    for (std::size_t p = 0; p < source.primitives.size(); ++p) {
        const tinygltf::Primitive& primitive = source.primitives[p];
        const std::string what = "mesh '" + name + "' primitive " + std::to_string(p);
        std::vector<MeshBounds> partJoints;
        std::vector<bool> partJointSeen;
        // A mode of -1 is taken as not set and read as triangles, the default in glTF.
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
            Fail(what + ": only triangles are drawn");
        AccessorView positions, normals, uvs, colors, joints, weights;
        if (!Attribute(model, primitive, "POSITION", what, positions))
            Fail(what + ": no POSITION");
        if (positions.components != 3 || positions.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT)
            Fail(what + ": POSITION is not three floats");
        // Where this primitive's vertices start in the shared array; its indices are shifted by
        // this much.
        const std::size_t base = mesh->vertices.size();
        if (base + positions.count > kMaxVertices)
            Fail(what + ": too many vertices");
        const bool hasNormals = Attribute(model, primitive, "NORMAL", what, normals) != nullptr;
        const bool hasUvs = Attribute(model, primitive, "TEXCOORD_0", what, uvs) != nullptr;
        const bool hasColors = Attribute(model, primitive, "COLOR_0", what, colors) != nullptr;
        const bool hasJoints = Attribute(model, primitive, "JOINTS_0", what, joints) != nullptr;
        const bool hasWeights = Attribute(model, primitive, "WEIGHTS_0", what, weights) != nullptr;
        // The counts must be equal, because one index picks from all attributes. Extra components
        // are fine, so a colour may have three or four.
        const auto same = [&](const AccessorView& a, int components, const char* attribute) {
            if (a.count != positions.count || a.components < components)
                Fail(what + ": " + attribute + " does not match POSITION");
        };
        if (hasNormals)
            same(normals, 3, "NORMAL");
        if (hasUvs)
            same(uvs, 2, "TEXCOORD_0");
        if (hasColors)
            same(colors, 3, "COLOR_0");
        // Skinning holds for the whole mesh, as joints and weights need an entry per vertex. This
        // also refuses joints without weights, so the checks below may use both.
        if (anySkin && (!hasJoints || !hasWeights))
            Fail(what + ": some primitives of the mesh are skinned and this one is not");
        if (hasJoints) {
            same(joints, 4, "JOINTS_0");
            same(weights, 4, "WEIGHTS_0");
        }
        for (std::size_t v = 0; v < positions.count; ++v) {
            glm::vec3 position(positions.Component(v, 0), positions.Component(v, 1),
                               positions.Component(v, 2));
            if (!Finite(glm::value_ptr(position), 3))
                Fail(what + ": a position is not finite");
            // Mirrored before it is stored, so the bounds are in the engine's space too.
            position = Mirror(position);
            mesh->vertices.push_back(position);
            Extend(mesh->bounds, anyBounds, position);
            // Used where the file's normal is missing or not finite. For a primitive without
            // normals the flat ones computed later mostly replace it.
            glm::vec3 normal(0.0f, 1.0f, 0.0f);
            if (hasNormals) {
                normal = Mirror(glm::vec3(normals.Component(v, 0), normals.Component(v, 1),
                                          normals.Component(v, 2)));
                if (!Finite(glm::value_ptr(normal), 3))
                    normal = glm::vec3(0.0f, 1.0f, 0.0f);
            }
            mesh->normals.push_back(normal);
            glm::vec2 uv(0.0f);
            if (hasUvs) {
                uv = {uvs.Component(v, 0), uvs.Component(v, 1)};
                if (!Finite(glm::value_ptr(uv), 2))
                    uv = glm::vec2(0.0f);
            }
            mesh->uvs.push_back(uv);
            // Once one primitive has colours, vertices of the others get white.
            if (anyColors) {
                glm::vec4 color(1.0f);
                if (hasColors) {
                    // With three components the alpha stays at 1.
                    for (int c = 0; c < std::min(colors.components, 4); ++c)
                        color[c] =
                            c < 3 ? ToDisplay(colors.Component(v, c)) : colors.Component(v, c);
                    if (!Finite(glm::value_ptr(color), 4))
                        color = glm::vec4(1.0f);
                }
                mesh->colors.push_back(color);
            }
            if (hasJoints) {
                glm::u16vec4 slots(0);
                glm::vec4 w(0.0f);
                for (int c = 0; c < 4; ++c) {
                    const float slot = joints.Component(v, c);
                    // Tested before the cast, which is undefined for NaN or negative values. It
                    // also bounds the joint lists that are sized by slot below, and it applies to
                    // slots with zero weight as well.
                    if (!(slot >= 0.0f && slot < static_cast<float>(kMaxBones)))
                        Fail(what + ": a vertex names bone " + std::to_string(slot) +
                             ", more than " + std::to_string(kMaxBones) + " bones are not drawn");
                    slots[c] = static_cast<std::uint16_t>(slot);
                    w[c] = weights.Component(v, c);
                }
                const float total = w.x + w.y + w.z + w.w;
                // A total near zero would blow up in the division, and the comparisons are put so
                // that NaN is refused too.
                if (!std::isfinite(total) || !(total > 1e-6f) ||
                    glm::any(glm::lessThan(w, glm::vec4(0.0f))))
                    Fail(what + ": a vertex has no usable bone weights");
                // Makes the weights add up to 1: 0.5 and 0.25 become about 0.67 and 0.33.
                w /= total;
                mesh->joints.push_back(slots);
                mesh->weights.push_back(w);
                // Every slot a vertex leans on must be a bone its renderer has.
                for (int k = 0; k < 4; ++k) {
                    // The list's length tells the highest bone in use. A vertex on slots 2 and 5
                    // with weights 0.7 and 0.3 makes it at least 6 long, though only the box of
                    // slot 2 grows.
                    if (w[k] > 0.0f && mesh->jointBounds.size() <= slots[k]) {
                        mesh->jointBounds.resize(slots[k] + 1u);
                        jointSeen.resize(slots[k] + 1u, false);
                    }
                }
                // Each vertex counts towards the box of its strongest bone alone; on a tie the
                // earlier of the four wins.
                int strongest = 0;
                for (int c = 1; c < 4; ++c)
                    strongest = w[c] > w[strongest] ? c : strongest;
                const std::size_t slot = slots[strongest];
                if (mesh->jointBounds.size() <= slot) {
                    mesh->jointBounds.resize(slot + 1);
                    jointSeen.resize(slot + 1, false);
                }
                // An element of vector<bool> cannot be bound to bool&, so the flag is copied out
                // and written back.
                bool seen = jointSeen[slot];
                Extend(mesh->jointBounds[slot], seen, position);
                jointSeen[slot] = true;
                // Sized by strongest bones only, so a part's list can be shorter than the mesh's.
                if (partJoints.size() <= slot) {
                    partJoints.resize(slot + 1);
                    partJointSeen.resize(slot + 1, false);
                }
                seen = partJointSeen[slot];
                Extend(partJoints[slot], seen, position);
                partJointSeen[slot] = true;
            }
        }

        Mesh::Part part;
        // The part covers the run of indices from here to the end reached once its triangles are
        // added.
        part.firstIndex = static_cast<std::uint32_t>(mesh->indices.size());
        std::vector<std::uint32_t> triangle;
        const auto add = [&](std::uint32_t index) {
            // Checked against this primitive's own count before the shift; afterwards a bad index
            // could land on another primitive's vertex.
            if (index >= positions.count)
                Fail(what + ": an index names no vertex");
            // Gathers three corners before writing them. With base 100, the indices 0, 1, 2 are
            // stored as 100, 102, 101.
            triangle.push_back(static_cast<std::uint32_t>(base) + index);
            if (triangle.size() == 3) {
                // Mirrored, the triangles are turned round to face outwards again.
                mesh->indices.insert(mesh->indices.end(), {triangle[0], triangle[2], triangle[1]});
                triangle.clear();
            }
        };
        if (primitive.indices >= 0) {
            const AccessorView indices =
                View(model, primitive.indices, what + " indices", kMaxIndices);
            // Index reads any type it does not know as four unsigned bytes, so these must not get
            // that far.
            if (indices.components != 1 || indices.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
                indices.componentType == TINYGLTF_COMPONENT_TYPE_BYTE ||
                indices.componentType == TINYGLTF_COMPONENT_TYPE_SHORT)
                Fail(what + ": indices are unsigned integers");
            if (mesh->indices.size() + indices.count > kMaxIndices)
                Fail(what + ": too many indices");
            for (std::size_t i = 0; i < indices.count; ++i)
                add(indices.Index(i));
        } else {
            // Without indices the vertices are taken in file order, three to a triangle.
            if (mesh->indices.size() + positions.count > kMaxIndices)
                Fail(what + ": too many indices");
            for (std::size_t i = 0; i < positions.count; ++i)
                add(static_cast<std::uint32_t>(i));
        }
        // One or two corners left over mean that the count was not a multiple of three.
        if (!triangle.empty())
            Fail(what + ": the indices are not whole triangles");
        part.indexCount = static_cast<std::uint32_t>(mesh->indices.size()) - part.firstIndex;
        bool anyPart = false;
        // Goes by the indices, so a vertex that no triangle uses widens the mesh's bounds but not
        // the part's.
        for (std::uint32_t i = part.firstIndex; i < part.firstIndex + part.indexCount; ++i)
            Extend(part.bounds, anyPart, mesh->vertices[mesh->indices[i]]);
        if (!hasNormals) {
            // Flat normals, one per triangle's corners, where the file gives none.
            for (std::uint32_t i = part.firstIndex; i + 2 < part.firstIndex + part.indexCount;
                 i += 3) {
                const glm::vec3 a = mesh->vertices[mesh->indices[i]];
                const glm::vec3 b = mesh->vertices[mesh->indices[i + 1]];
                const glm::vec3 c = mesh->vertices[mesh->indices[i + 2]];
                // Works on the mirrored and reordered corners. For (0,0,0), (1,0,0), (0,1,0) the
                // file's side is +z; stored as first, third, second, the cross product gives -z,
                // its mirror.
                const glm::vec3 n = glm::cross(b - a, c - a);
                // A triangle without area has no normal and leaves its corners as they were. A
                // vertex shared by several triangles keeps the normal of the last one.
                if (glm::length(n) > 1e-12f)
                    for (int k = 0; k < 3; ++k)
                        mesh->normals[mesh->indices[i + static_cast<std::uint32_t>(k)]] =
                            glm::normalize(n);
            }
        }
        part.jointBounds = std::move(partJoints);
        mesh->parts.push_back(part);
        // Added once per part, so a part and its material have the same position in their lists.
        out.materials.push_back(MaterialOf(model, primitive.material, storePath, store, materials));
    }
    if (mesh->parts.empty())
        Fail("mesh '" + name + "' has no primitives");
    out.mesh = std::move(mesh);
    return out;
}

// ---- nodes ----

glm::mat4 ToMatrix(const std::vector<double>& values) {
    // glTF and glm both store matrices column by column, so the values are copied in order. The
    // caller has checked that there are 16.
    glm::mat4 m(1.0f);
    for (int i = 0; i < 16; ++i)
        glm::value_ptr(m)[i] = static_cast<float>(values[static_cast<std::size_t>(i)]);
    return m;
}

// The starting values are the identity, which is what glTF means by a part that is left out.
struct NodeTransform {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

NodeTransform TransformOf(const tinygltf::Node& node, const std::string& what) {
    NodeTransform t;
    // A full matrix takes precedence over separate translation, rotation and scale.
    if (node.matrix.size() == 16) {
        glm::vec3 skew;
        glm::vec4 perspective;
        if (!glm::decompose(ToMatrix(node.matrix), t.scale, t.rotation, t.position, skew,
                            perspective))
            Fail(what + ": its matrix is not a transform");
    } else {
        if (node.translation.size() == 3)
            t.position = {node.translation[0], node.translation[1], node.translation[2]};
        // The file orders a rotation x, y, z, w, while the constructor takes w first.
        if (node.rotation.size() == 4)
            t.rotation = glm::quat(
                static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
        if (node.scale.size() == 3)
            t.scale = {node.scale[0], node.scale[1], node.scale[2]};
    }
    const float values[] = {t.position.x, t.position.y, t.position.z, t.rotation.x, t.rotation.y,
                            t.rotation.z, t.rotation.w, t.scale.x,    t.scale.y,    t.scale.z};
    // A rotation of zero length would turn into NaN when normalized below.
    if (!Finite(values, 10) || !(glm::length(t.rotation) > 1e-6f))
        Fail(what + ": its transform is not finite");
    // Scale needs no change: mirroring z on both sides of a scale along the axes leaves it the
    // same.
    t.position = Mirror(t.position);
    t.rotation = glm::normalize(Mirror(t.rotation));
    return t;
}

// PathOf and Objects both take names from here, so a bone's path matches the names of the objects,
// unnamed nodes included.
std::string NodeName(const tinygltf::Node& node, std::size_t index) {
    return node.name.empty() ? "Node" + std::to_string(index) : node.name;
}

// Works out each node's parent once and proves that the nodes form proper trees; the other methods
// then walk them freely. It keeps references to the parsed model, the path and the mesh names,
// which must all outlive it.
class NodeTree {
  public:
    NodeTree(const tinygltf::Model& model, const std::string& storePath,
             const std::vector<std::string>& meshNames)
        : model_(model), storePath_(storePath), meshNames_(meshNames) {
        if (model.nodes.size() > kMaxNodes)
            Fail(std::to_string(model.nodes.size()) + " nodes");
        // -1 stands for a node that has no parent.
        parent_.assign(model.nodes.size(), -1);
        for (std::size_t i = 0; i < model.nodes.size(); ++i) {
            for (const int child : model.nodes[i].children) {
                if (child < 0 || static_cast<std::size_t>(child) >= model.nodes.size())
                    Fail("node '" + NodeName(model.nodes[i], i) + "': no child node " +
                         std::to_string(child));
                // Refuses a node listed under two parents, listed twice, or listed as its own
                // child.
                if (parent_[static_cast<std::size_t>(child)] >= 0 ||
                    static_cast<std::size_t>(child) == i)
                    Fail("node '" +
                         NodeName(model.nodes[static_cast<std::size_t>(child)],
                                  static_cast<std::size_t>(child)) +
                         "' has more than one parent");
                parent_[static_cast<std::size_t>(child)] = static_cast<int>(i);
            }
        }
        for (std::size_t i = 0; i < parent_.size(); ++i) {
            std::size_t steps = 0;
            // A climb longer than the number of nodes must be going round: among three nodes in a
            // circle, the fourth step gives it away. Such nodes have no top and would otherwise
            // just be left out of the objects.
            for (int at = parent_[i]; at >= 0; at = parent_[static_cast<std::size_t>(at)]) {
                if (++steps > parent_.size())
                    Fail("the nodes form a circle through '" + NodeName(model.nodes[i], i) + "'");
            }
        }
    }

    std::vector<int> Roots() const {
        std::vector<int> roots;
        // When the file names no default scene, the first one is used.
        const int scene = model_.defaultScene >= 0 ? model_.defaultScene : 0;
        if (static_cast<std::size_t>(scene) < model_.scenes.size()) {
            for (const int node : model_.scenes[static_cast<std::size_t>(scene)].nodes) {
                // A node from further down would appear twice among the objects, once under a path
                // other than the one PathOf gives.
                if (node < 0 || static_cast<std::size_t>(node) >= model_.nodes.size() ||
                    parent_[static_cast<std::size_t>(node)] >= 0)
                    Fail("the scene names node " + std::to_string(node) +
                         ", which is not a top node");
                roots.push_back(node);
            }
            return roots;
        }
        // Reached when that scene does not exist, as in a file without scenes: every node without
        // a parent is then a root.
        for (std::size_t i = 0; i < parent_.size(); ++i) {
            if (parent_[i] < 0)
                roots.push_back(static_cast<int>(i));
        }
        return roots;
    }

    // The path from the top of the model; empty when the node is not under the roots.
    std::string PathOf(int node) const {
        std::string path;
        int depth = 0;
        // Climbs from the node and puts each parent in front: Hand, then Arm/Hand, then
        // Body/Arm/Hand.
        for (int at = node; at >= 0; at = parent_[static_cast<std::size_t>(at)]) {
            if (++depth > kMaxDepth)
                Fail("the nodes nest deeper than " + std::to_string(kMaxDepth));
            const std::string name =
                NodeName(model_.nodes[static_cast<std::size_t>(at)], static_cast<std::size_t>(at));
            path = path.empty() ? name : name + "/" + path;
        }
        return path;
    }

    // Describes the nodes and, by recursion, their children as JSON objects, in the file's order.
    // Depth is counted to stop the recursion before a deep file can exhaust the stack.
    nlohmann::json Objects(const std::vector<int>& nodes, int depth) const {
        if (depth > kMaxDepth)
            Fail("the nodes nest deeper than " + std::to_string(kMaxDepth));
        nlohmann::json objects = nlohmann::json::array();
        std::set<std::string> names;
        for (const int index : nodes) {
            const tinygltf::Node& node = model_.nodes[static_cast<std::size_t>(index)];
            const std::string name = NodeName(node, static_cast<std::size_t>(index));
            const std::string what = "node '" + name + "'";
            // PathOf joins names with a slash, so a slash inside a name would read as one more
            // level.
            if (name.find('/') != std::string::npos)
                Fail(what + ": a name with '/' cannot be found by path");
            // Names must differ only among siblings; the same name under another parent has
            // another path.
            if (!names.insert(name).second)
                Fail(what + ": two nodes of one parent have that name");
            const NodeTransform t = TransformOf(node, what);
            nlohmann::json object = {
                {"name", name},
                {"position", {t.position.x, t.position.y, t.position.z}},
                {"rotation", {t.rotation.x, t.rotation.y, t.rotation.z, t.rotation.w}},
                {"scale", {t.scale.x, t.scale.y, t.scale.z}},
                {"components", nlohmann::json::array()},
            };
            if (node.mesh >= 0) {
                if (static_cast<std::size_t>(node.mesh) >= meshNames_.size())
                    Fail(what + ": no mesh " + std::to_string(node.mesh));
                // The skin decides the renderer, but the node's extras may name one. This lets a
                // mesh without a skin ask for SkinnedMeshRenderer; the reverse is refused below.
                std::string renderer = node.skin >= 0 ? "SkinnedMeshRenderer" : "MeshRenderer";
                if (node.extras.Has("renderer")) {
                    const auto& value = node.extras.Get("renderer");
                    if (!value.IsString() || (value.Get<std::string>() != "MeshRenderer" &&
                                              value.Get<std::string>() != "SkinnedMeshRenderer"))
                        Fail(what + ": extras 'renderer' is MeshRenderer or SkinnedMeshRenderer");
                    renderer = value.Get<std::string>();
                }
                // Refers to the mesh by model path and name, the name that FindMesh compares.
                nlohmann::json component = {
                    {"class", renderer},
                    {"mesh",
                     {{"model", storePath_},
                      {"mesh", meshNames_[static_cast<std::size_t>(node.mesh)]}}}};
                if (node.skin >= 0) {
                    if (static_cast<std::size_t>(node.skin) >= model_.skins.size())
                        Fail(what + ": no skin " + std::to_string(node.skin));
                    if (renderer != "SkinnedMeshRenderer")
                        Fail(what + ": a skinned node draws with a SkinnedMeshRenderer");
                    // Stored as a plain number, which fits because ReadGlbModel adds the skins in
                    // file order.
                    component["skin"] = node.skin;
                }
                object["components"].push_back(std::move(component));
            }
            if (!node.children.empty())
                object["children"] = Objects(node.children, depth + 1);
            objects.push_back(std::move(object));
        }
        return objects;
    }

  private:
    const tinygltf::Model& model_;
    const std::string& storePath_;
    const std::vector<std::string>& meshNames_;
    std::vector<int> parent_;
};

// ---- the file ----

bool NoImages(tinygltf::Image*, const int, std::string*, std::string*, int, int,
              const unsigned char*, int, void*) {
    // Reporting success lets the parser carry on with a file that contains images, whose pixels
    // are then ignored.
    return true;  // models carry their looks in materials and vertex colours
}
// This and the next three functions stand in for the parser's file access, so that parsing does
// not touch the disk: no file exists, and reads and writes fail.
bool NoFile(const std::string&, void*) {
    return false;
}
std::string SamePath(const std::string& path, void*) {
    return path;
}
bool NoRead(std::vector<unsigned char>*, std::string* error, const std::string&, void*) {
    // This text can end up in the error that ReadGlbModel hands back.
    if (error)
        *error = "a .glb carries all its data";
    return false;
}
bool NoWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}

// The caller makes sure that four bytes follow at. The word is taken in the machine's own byte
// order, which has to be little-endian as glTF is.
std::uint32_t Word(const std::string& bytes, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

}  // namespace

const ModelMesh* Model::FindMesh(std::string_view name) const {
    // ReadGlbModel refuses repeated names, so the first match is the only one. The pointer belongs
    // to the model.
    for (const auto& mesh : meshes_) {
        if (mesh.name == name)
            return &mesh;
    }
    return nullptr;
}

// Builds a model from the bytes of a whole file, or returns null with the reason in error. With a
// store, its materials are used where the names match; with null, the model holds just what the
// file says and can be bound to a store later.
std::shared_ptr<Model> ReadGlbModel(const std::string& bytes, const std::string& storePath,
                                    ResourceStore* store, std::string& error) {
    // The container is checked here before the parser sees it.
    if (bytes.size() < 20 || bytes.compare(0, 4, "glTF") != 0) {
        error = "not a glTF binary file";
        return nullptr;
    }
    // The first 20 bytes are the header (mark, version, total length) and the first chunk's length
    // and type. The size test above keeps size - 20 from wrapping: in a file of 1000 bytes the
    // first chunk may claim at most 980.
    if (Word(bytes, 4) != 2 || Word(bytes, 8) != bytes.size() ||
        Word(bytes, 12) > bytes.size() - 20 || Word(bytes, 16) != 0x4E4F534Au) {
        error = "a glTF 2 binary file's header does not fit the file";
        return nullptr;
    }
    tinygltf::TinyGLTF reader;
    reader.SetImageLoader(NoImages, nullptr);
    // Set before loading, so the parser uses these functions instead of its own file access.
    reader.SetFsCallbacks({NoFile, SamePath, NoRead, NoWrite, nullptr});
    tinygltf::Model source;
    std::string warning;
    if (!reader.LoadBinaryFromMemory(&source, &error, &warning,
                                     reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<unsigned int>(bytes.size()), "")) {
        if (error.empty())
            error = "tinygltf cannot read it";
        // The parser ends its messages with line breaks, which would not fit into a message of one
        // line.
        while (!error.empty() && (error.back() == '\n' || error.back() == ' '))
            error.pop_back();
        return nullptr;
    }
    auto model = std::make_shared<Model>();
    try {
        // Shared by all meshes of the file, so a material used by two of them is made once.
        std::map<int, std::shared_ptr<Material>> materials;
        std::vector<std::string> meshNames;
        std::set<std::string> seen;
        for (std::size_t i = 0; i < source.meshes.size(); ++i) {
            const std::string name =
                source.meshes[i].name.empty() ? "Mesh" + std::to_string(i) : source.meshes[i].name;
            // Meshes are found by name, so a second one of that name could not be reached. Made-up
            // names count too: an unnamed mesh at position 1 clashes with one called Mesh1.
            if (!seen.insert(name).second)
                Fail("two meshes are named '" + name + "'");
            meshNames.push_back(name);
            model->meshes_.push_back(
                ReadMesh(source, source.meshes[i], name, storePath, store, materials));
            // Runs parallel to the materials of the mesh just added, one name per primitive.
            // BoundTo reads both lists with the same two positions.
            auto& names = model->storeMaterials_.emplace_back();
            for (const auto& primitive : source.meshes[i].primitives)
                names.push_back(StoreMaterialName(source, primitive.material));
        }
        // Made after the loop above because it refers to meshNames, which Objects needs complete.
        const NodeTree tree(source, storePath, meshNames);
        for (std::size_t i = 0; i < source.skins.size(); ++i) {
            const tinygltf::Skin& skin = source.skins[i];
            const std::string what = "skin " + std::to_string(i);
            if (skin.joints.empty() || skin.joints.size() > kMaxBones)
                Fail(what + ": " + std::to_string(skin.joints.size()) + " bones (1 to " +
                     std::to_string(kMaxBones) + " are drawn)");
            ModelSkin out;
            for (const int joint : skin.joints) {
                if (joint < 0 || static_cast<std::size_t>(joint) >= source.nodes.size())
                    Fail(what + ": no node " + std::to_string(joint));
                // Bones are kept as paths from the top of the model, the form in which the objects
                // can be searched by name.
                out.bonePaths.push_back(tree.PathOf(joint));
            }
            // glTF takes the identity for bones when the file has no inverse binds.
            out.inverseBinds.assign(skin.joints.size(), glm::mat4(1.0f));
            if (skin.inverseBindMatrices >= 0) {
                const AccessorView binds =
                    View(source, skin.inverseBindMatrices, what + " inverse binds", kMaxBones);
                // A different count would leave bones without a matrix or write past the end of
                // the list.
                if (binds.components != 16 ||
                    binds.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
                    binds.count != skin.joints.size())
                    Fail(what + ": the inverse binds are one 4x4 float matrix per bone");
                for (std::size_t b = 0; b < binds.count; ++b) {
                    glm::mat4 m;
                    for (int c = 0; c < 16; ++c)
                        glm::value_ptr(m)[c] = binds.Component(b, c);
                    if (!Finite(glm::value_ptr(m), 16))
                        Fail(what + ": an inverse bind is not finite");
                    // Mirrored like the nodes and vertices, so that a bone's matrix times its
                    // inverse bind remains the mirror of the file's product.
                    out.inverseBinds[b] = Mirror(m);
                }
            }
            model->skins_.push_back(std::move(out));
        }
        model->objects_ = tree.Objects(tree.Roots(), 0);
    } catch (const GlbFault& fault) {
        // The half-built model is dropped on return, so the caller gets either a complete model or
        // none.
        error = fault.what();
        return nullptr;
    }
    return model;
}

// Makes a copy whose materials come from the store where it has them. This model stays unchanged,
// so one kept in the cache can be bound again for a later load.
std::shared_ptr<Model> Model::BoundTo(ResourceStore& store) const {
    auto bound = std::make_shared<Model>();
    bound->meshes_ = meshes_;
    bound->storeMaterials_ = storeMaterials_;
    bound->skins_ = skins_;
    bound->objects_ = objects_;
    // Parts that shared a material share its replacement; each is looked up once, in the
    // order the file lists them, as a read with the store does.
    std::map<const Material*, std::shared_ptr<Material>> replaced;
    for (std::size_t m = 0; m < bound->meshes_.size(); ++m) {
        auto& materials = bound->meshes_[m].materials;
        for (std::size_t p = 0; p < materials.size(); ++p) {
            const Material* read = materials[p].get();
            auto it = replaced.find(read);
            if (it == replaced.end()) {
                // An empty name means that the material is not to be looked up in the store.
                const std::string& name = storeMaterials_[m][p];
                std::shared_ptr<Material> material;
                if (!name.empty())
                    material = store.Load<Material>("Materials/" + name);
                // Cloned rather than shared, so that changing a material of the bound copy does
                // not change the one kept here.
                if (!material && read)
                    material = read->Clone();
                // Entered even when the store had nothing, so later parts with the same material
                // skip the lookup and get the same clone.
                it = replaced.emplace(read, std::move(material)).first;
            }
            materials[p] = it->second;
        }
    }
    return bound;
}

namespace {
std::optional<std::string> ReadModelFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // The size is asked for first, so a file above the limit is turned away before any of it is
    // loaded.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot be read";
        return std::nullopt;
    }
    if (size > kMaxModelFileBytes) {
        error = "a model file of " + std::to_string(size) + " bytes is more than the " +
                std::to_string(kMaxModelFileBytes) + " read";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // A file that did not open leaves the stream failed without having reached its end; reaching
    // the end alone is no fault.
    if (!in && !in.eof()) {
        error = "cannot be read";
        return std::nullopt;
    }
    return bytes.str();
}
}  // namespace

// With a cache, the decoded model is kept without store materials and each caller gets a bound
// copy. Without one, the file is read straight against the store. Null comes back with the reason
// in error.
std::shared_ptr<Asset> ReadGlbFile(const std::filesystem::path& file, const std::string& storePath,
                                   ResourceStore& store, std::string& error) {
    ContentCache* cache = store.cache();
    if (cache) {
        // An entry that is missing or is not a Model gives null here, and the file is read afresh.
        if (const auto kept = std::dynamic_pointer_cast<const Model>(cache->Decoded(file)))
            return kept->BoundTo(store);
    }
    const auto bytes = ReadModelFile(file, error);
    if (!bytes)
        return nullptr;
    if (!cache)
        return ReadGlbModel(*bytes, storePath, &store, error);
    // Read without the store, so that the kept model does not hold on to materials the store had
    // at this moment.
    auto read = ReadGlbModel(*bytes, storePath, nullptr, error);
    if (!read)
        return nullptr;
    // Only a successful read is kept; a faulty file is tried again at the next request.
    cache->KeepDecoded(file, read);
    // The caller gets a copy here as well, so the first load behaves like later ones and does not
    // hand out the cached model itself.
    return read->BoundTo(store);
}

}  // namespace engine
