#pragma once
// Triangle meshes for renderers. The game draws only procedural primitives, named in content
// with their parameters (every parameter is optional):
//   {"primitive": "box",        "size": [x, y, z]}                                  1×1×1
//   {"primitive": "roundedBox", "size": [x, y, z], "radius": r, "segments": n}      r 0.1, n 4
//   {"primitive": "sphere",     "radius": r, "segments": n, "rings": m}             0.5, 24, 12
//   {"primitive": "capsule",    "radius": r, "height": h, "segments": n, "rings": m} 0.5, 2, 24, 6
//   {"primitive": "cylinder",   "radius": r, "height": h, "segments": n}            0.5, 2, 24
//   {"primitive": "plane",      "size": [x, z], "segments": n}   in x-z facing +y,  10×10, 1
//   {"primitive": "quad",       "size": [x, y]}                  in x-y facing -z,  1×1
//   {"primitive": "parts", "parts": [{"primitive": "box", "position": [x, y, z]}, ...]}
//   {"model": "Models/Patient", "mesh": "Body"}   a mesh of a model (engine/render/Model.h)
// A renderer may also name a primitive alone: "mesh": "sphere". Every primitive is centred on
// its origin; round ones stand along y. A capsule is never shorter than its two caps.
// A mesh is made of parts, each drawn with the renderer's material slot of the same index;
// a simple primitive is one part. "parts" puts each listed primitive, moved by its optional
// "position", into a part of its own, in order; parts do not nest.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Fields;
class Model;
struct Mesh;

// An axis-aligned box, as a centre and half sizes.
struct MeshBounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    static MeshBounds FromMinMax(glm::vec3 min, glm::vec3 max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
};

// Which primitive, with which parameters; also the key of the mesh cache.
struct MeshSpec {
    struct Part;

    std::string primitive = "box";
    glm::vec3 size{1.0f};  // plane and quad use x and y
    float radius = 0.5f;   // a rounded box's corner radius
    float height = 2.0f;
    int segments =
        24;          // around a round primitive; per corner of a rounded box; per side of a plane
    int rings = 12;  // from pole to pole of a sphere; per cap of a capsule
    std::vector<Part> parts;  // of a "parts" mesh
    // Of a model's mesh (primitive "model"): the model, the mesh's name and the mesh.
    std::shared_ptr<const Model> model;
    std::string modelMesh;
    std::shared_ptr<const Mesh> loaded;

    // The primitive with its default parameters; nullopt for an unknown name.
    static std::optional<MeshSpec> Defaults(std::string_view primitive);
    static bool IsPrimitive(std::string_view primitive);

    void Read(Fields& fields);
    // What is wrong with the parameters, or "" when they make a mesh.
    std::string Fault() const;
    // The primitive and the parameters it uses, in a fixed format.
    std::string Key() const;
};

// One primitive of a "parts" mesh, moved from the mesh's origin.
struct MeshSpec::Part {
    MeshSpec shape;
    glm::vec3 position{0.0f};

    void Read(Fields& fields);
};

// Out of the class: a MeshSpec can only be destroyed once Part is complete.
inline bool MeshSpec::IsPrimitive(std::string_view primitive) {
    return Defaults(primitive).has_value();
}

// Vertices with one normal and one texture coordinate each, and triangles as index triples.
// Seen from outside, cross(b - a, c - a) of a triangle (a, b, c) points outwards: clockwise in
// the engine's left-handed frame (x right, y up, z forward), as the front-end expects.
struct Mesh {
    // A run of whole triangles in `indices`, and the box around them.
    struct Part {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        MeshBounds bounds;
        // A skinned part's own boxes per bone slot, as the mesh's jointBounds.
        std::vector<MeshBounds> jointBounds;
    };

    std::string key;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    MeshBounds bounds;        // of the vertices, in the mesh's own space
    std::vector<Part> parts;  // in order, covering `indices`
    // A model's mesh may also have a colour per vertex (multiplying the material's), and the
    // bones that move each vertex: four slots of its renderer's bones with their weights, and
    // per bone slot the box around the vertices it moves most, in the mesh's own space (one
    // entry for every slot any vertex leans on, so its size is the bones the mesh needs).
    std::vector<glm::vec4> colors;
    std::vector<glm::u16vec4> joints;
    std::vector<glm::vec4> weights;
    std::vector<MeshBounds> jointBounds;

    bool skinned() const { return !joints.empty(); }

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

}  // namespace engine
