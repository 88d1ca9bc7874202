/*
 * Turns authored mesh descriptions into checked parameter sets and gives each a text key. Read
 * resets the spec to the defaults of the named primitive, reads only the parameters that primitive
 * uses, then throws if Fault finds something wrong. The small predicates below are shared by Read,
 * Fault and Key, so the three agree on which parameters count. Specs of kind "parts" hold further
 * specs, which Fault and Key visit recursively, while a model's mesh is looked up in the model and
 * brings its own key.
 */
#include <algorithm>

#include "engine/Content.h"
#include "engine/FloatText.h"
#include "engine/render/Mesh.h"
#include "engine/render/Model.h"

namespace engine {

namespace {

// A new primitive needs its place in these predicates as well as in Defaults; a parameter left out
// here is not read, checked or written into the key.
bool UsesSize(const std::string& p) {
    return p == "box" || p == "roundedBox" || p == "plane" || p == "quad";
}
bool IsFlat(const std::string& p) {
    return p == "plane" || p == "quad";
}
bool IsRound(const std::string& p) {
    return p == "sphere" || p == "capsule" || p == "cylinder";
}
bool UsesRadius(const std::string& p) {
    return p == "roundedBox" || IsRound(p);
}
bool UsesHeight(const std::string& p) {
    return p == "capsule" || p == "cylinder";
}
bool UsesSegments(const std::string& p) {
    return p == "roundedBox" || p == "plane" || IsRound(p);
}
bool UsesRings(const std::string& p) {
    return p == "sphere" || p == "capsule";
}

// The shortest text that reads back as the same float.
std::string Number(float value) {
    return ShortestFloatText(value);
}

}  // namespace

// Parameters not set here keep the initialisers of the struct: a capsule changes only rings, from
// 12 to 6, and keeps radius 0.5, height 2 and 24 segments.
std::optional<MeshSpec> MeshSpec::Defaults(std::string_view primitive) {
    MeshSpec spec;
    spec.primitive = std::string(primitive);
    if (primitive == "box")
        return spec;
    if (primitive == "roundedBox") {
        spec.radius = 0.1f;
        spec.segments = 4;
        return spec;
    }
    if (primitive == "sphere")
        return spec;
    if (primitive == "capsule") {
        spec.rings = 6;
        return spec;
    }
    if (primitive == "cylinder")
        return spec;
    if (primitive == "plane") {
        spec.size = {10.0f, 10.0f, 0.0f};
        spec.segments = 1;
        return spec;
    }
    if (primitive == "quad") {
        spec.size = {1.0f, 1.0f, 0.0f};
        return spec;
    }
    // These have no parameters to preset but must count as known names, since IsPrimitive, and
    // through it Fault, relies on this function.
    if (primitive == "parts" || primitive == "model")
        return spec;
    return std::nullopt;
}

void MeshSpec::Read(Fields& fields) {
    // The "model" field decides before "primitive" is looked at. This branch returns without
    // calling Fault(), so a model that did not load leaves a spec with an empty `loaded`, which
    // Fault() reports and Key() names just "model".
    if (fields.Has("model")) {
        *this = *Defaults("model");
        std::shared_ptr<Model> source;
        fields.Require("model", source);
        fields.Require("mesh", modelMesh);
        if (!source)
            return;  // a missing model is told of already: the renderer has nothing to draw
        const ModelMesh* found = source->FindMesh(modelMesh);
        if (!found)
            throw ContentError(fields.pointer() + "/mesh",
                               "model '" + source->path() + "' has no mesh '" + modelMesh + "'");
        model = source;
        loaded = found->mesh;
        return;
    }
    std::string name = primitive;
    fields.Require("primitive", name);
    // The defaults replace the whole spec, so a parameter missing from the content takes the
    // primitive's default and not a value the spec held before.
    const auto defaults = Defaults(name);
    if (!defaults)
        throw ContentError(fields.pointer() + "/primitive",
                           "unknown mesh primitive '" + name + "'");
    *this = *defaults;
    // Only the parameters the primitive uses are read; any other is an unknown field.
    if (UsesSize(primitive)) {
        if (IsFlat(primitive)) {
            // Flat primitives are authored with two numbers. Starting from the default x and y
            // keeps a plane at 10 by 10 when "size" is absent, and z is set back to 0.
            glm::vec2 flat(size);
            fields.Get("size", flat);
            size = {flat, 0.0f};
        } else {
            fields.Get("size", size);
        }
    }
    if (UsesRadius(primitive))
        fields.Get("radius", radius);
    if (UsesHeight(primitive))
        fields.Get("height", height);
    if (UsesSegments(primitive))
        fields.Get("segments", segments);
    if (UsesRings(primitive))
        fields.Get("rings", rings);
    if (primitive == "parts")
        fields.Require("parts", parts);
    // Checked only after every parameter is read, because some limits depend on others, such as a
    // rounded box's radius on its size.
    if (const auto fault = Fault(); !fault.empty())
        throw ContentError(fields.pointer(), fault);
}

// Returns the first fault found. The comparisons are written as !(x > 0) so that NaN, which fails
// every comparison, is refused too.
std::string MeshSpec::Fault() const {
    if (!IsPrimitive(primitive))
        return "unknown mesh primitive '" + primitive + "'";
    if (primitive == "model")
        return loaded ? "" : "model: a model mesh is named by its model and mesh";
    if (primitive == "parts") {
        if (parts.empty())
            return "parts: at least 1 part";
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const std::string part = "parts: part " + std::to_string(i) + ": ";
            // Tested before the recursive call below, so Fault goes at most one level down.
            if (parts[i].shape.primitive == "parts")
                return part + "parts do not nest";
            if (glm::any(glm::isnan(parts[i].position)) || glm::any(glm::isinf(parts[i].position)))
                return part + "the position must be finite";
            if (const auto fault = parts[i].shape.Fault(); !fault.empty())
                return part + fault;
        }
        return "";
    }
    if (UsesSize(primitive)) {
        // The z of a flat primitive is 0 and would fail the test, so only x and y are checked.
        const int axes = IsFlat(primitive) ? 2 : 3;
        for (int i = 0; i < axes; ++i) {
            if (!(size[i] > 0.0f))
                return primitive + ": sizes must be greater than 0";
        }
    }
    if (primitive == "roundedBox") {
        // The corners on both sides of the thinnest axis must fit: a size of (2, 1, 0.4) allows a
        // radius up to 0.2. A radius of 0 is accepted here, unlike for the round primitives.
        const float smallestHalf = std::min({size.x, size.y, size.z}) * 0.5f;
        if (!(radius >= 0.0f && radius <= smallestHalf))
            return "roundedBox: the radius must lie between 0 and half the smallest size";
    } else if (UsesRadius(primitive) && !(radius > 0.0f)) {
        return primitive + ": the radius must be greater than 0";
    }
    if (UsesHeight(primitive) && !(height > 0.0f))
        return primitive + ": the height must be greater than 0";
    const bool round = IsRound(primitive);
    // A ring around y needs three sides to enclose any area; a plane or a rounded box's corner can
    // do with one step.
    if (UsesSegments(primitive) && segments < (round ? 3 : 1))
        return primitive + ": at least " + std::string(round ? "3" : "1") + " segments";
    if (primitive == "sphere" && rings < 2)
        return "sphere: at least 2 rings";
    if (primitive == "capsule" && rings < 1)
        return "capsule: at least 1 ring per cap";
    return "";
}

// Equal keys must mean equal meshes, as the key serves the mesh cache. Unused parameters are left
// out, so two spheres that differ only in height share a key, while floats are written exactly
// enough that different radii never do.
std::string MeshSpec::Key() const {
    if (primitive == "model")
        return loaded ? loaded->key : "model";
    if (primitive == "parts") {
        std::string key = "parts [";
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const glm::vec3 p = parts[i].position;
            key += (i == 0 ? "" : "; ") + parts[i].shape.Key();
            // A part at the origin gets no position text, so leaving "position" out and writing
            // [0, 0, 0] give the same key.
            if (p != glm::vec3(0.0f))
                key += " position=" + Number(p.x) + "," + Number(p.y) + "," + Number(p.z);
        }
        return key + "]";
    }
    std::string key = primitive;
    if (UsesSize(primitive)) {
        key += " size=" + Number(size.x) + "," + Number(size.y);
        if (!IsFlat(primitive))
            key += "," + Number(size.z);
    }
    if (UsesRadius(primitive))
        key += " radius=" + Number(radius);
    if (UsesHeight(primitive))
        key += " height=" + Number(height);
    if (UsesSegments(primitive))
        key += " segments=" + std::to_string(segments);
    if (UsesRings(primitive))
        key += " rings=" + std::to_string(rings);
    return key;
}

// The position and the shape's own fields sit side by side in one JSON object, so both are read
// from the same `fields`.
void MeshSpec::Part::Read(Fields& fields) {
    fields.Get("position", position);
    shape.Read(fields);
}

}  // namespace engine
