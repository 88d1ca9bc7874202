#pragma once
// Small glTF binary files made in the test, so that each test can spoil one thing of a sound
// file: a model of two triangles (two primitives with the materials "Red" and "Blue") under the
// node tree Root > Lid, Root > Hinge, and a skinned copy "Body" moved by Root and Hinge.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rendertest {

// The bytes of a .glb holding a JSON document and one binary buffer.
inline std::string Glb(const nlohmann::json& gltf, const std::string& bin) {
    std::string json = gltf.dump();
    while (json.size() % 4)
        json += ' ';
    std::string data = bin;
    while (data.size() % 4)
        data += '\0';
    const auto word = [](std::uint32_t v) {
        return std::string(reinterpret_cast<const char*>(&v), 4);
    };
    const auto total =
        static_cast<std::uint32_t>(12 + 8 + json.size() + (data.empty() ? 0 : 8 + data.size()));
    std::string out = "glTF" + word(2) + word(total);
    out += word(static_cast<std::uint32_t>(json.size())) + "JSON" + json;
    if (!data.empty())
        out += word(static_cast<std::uint32_t>(data.size())) + std::string("BIN\0", 4) + data;
    return out;
}

struct GlbParts {
    nlohmann::json gltf;
    std::string bin;
    std::string Bytes() const { return Glb(gltf, bin); }
};

inline void Append(std::string& bin, const void* data, std::size_t size) {
    bin.append(static_cast<const char*>(data), size);
}

inline GlbParts TwoTriangles() {
    GlbParts m;
    const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    const float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    const std::uint16_t first[] = {0, 1, 2, 0};   // padded to 8 bytes
    const std::uint16_t second[] = {1, 3, 2, 0};  // padded to 8 bytes
    const std::uint8_t joints[] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    const float weights[] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    // Column-major inverses of the bones' rest: Root at (0, 1, 0), Hinge at (1, 1, 0).
    const float binds[] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0,  -1, 0, 1,
                           1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    Append(m.bin, positions, sizeof positions);  // 0, 48
    Append(m.bin, normals, sizeof normals);      // 48, 48
    Append(m.bin, first, sizeof first);          // 96, 8
    Append(m.bin, second, sizeof second);        // 104, 8
    Append(m.bin, joints, sizeof joints);        // 112, 16
    Append(m.bin, weights, sizeof weights);      // 128, 64
    Append(m.bin, binds, sizeof binds);          // 192, 128
    using nlohmann::json;
    const auto view = [](int offset, int length) {
        return json{{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}};
    };
    m.gltf = {
        {"asset", {{"version", "2.0"}}},
        {"buffers", {{{"byteLength", m.bin.size()}}}},
        {"bufferViews",
         {view(0, 48), view(48, 48), view(96, 6), view(104, 6), view(112, 16), view(128, 64),
          view(192, 128)}},
        {"accessors",
         {{{"bufferView", 0}, {"componentType", 5126}, {"count", 4}, {"type", "VEC3"}},
          {{"bufferView", 1}, {"componentType", 5126}, {"count", 4}, {"type", "VEC3"}},
          {{"bufferView", 2}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}},
          {{"bufferView", 3}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}},
          {{"bufferView", 4}, {"componentType", 5121}, {"count", 4}, {"type", "VEC4"}},
          {{"bufferView", 5}, {"componentType", 5126}, {"count", 4}, {"type", "VEC4"}},
          {{"bufferView", 6}, {"componentType", 5126}, {"count", 2}, {"type", "MAT4"}}}},
        {"materials",
         {{{"name", "Red"},
           {"pbrMetallicRoughness",
            {{"baseColorFactor", {0.5, 0, 0, 1}}, {"roughnessFactor", 0.25}}}},
          {{"name", "Blue"},
           {"alphaMode", "BLEND"},
           {"pbrMetallicRoughness", {{"baseColorFactor", {0, 0, 0.5, 0.5}}}}}}},
        {"meshes",
         {{{"name", "Quad"},
           {"primitives",
            {{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}}}, {"indices", 2}, {"material", 0}},
             {{"attributes", {{"POSITION", 0}, {"NORMAL", 1}}}, {"indices", 3}, {"material", 1}}}}},
          {{"name", "SkinnedQuad"},
           {"primitives",
            {{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"JOINTS_0", 4}, {"WEIGHTS_0", 5}}},
              {"indices", 2},
              {"material", 0}},
             {{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"JOINTS_0", 4}, {"WEIGHTS_0", 5}}},
              {"indices", 3},
              {"material", 0}}}}}}},
        {"skins", {{{"joints", {0, 2}}, {"inverseBindMatrices", 6}}}},
        {"nodes",
         {{{"name", "Root"}, {"translation", {0, 1, 0}}, {"children", {1, 2}}},
          // Half a turn about y: glTF's (x, y, z, w).
          {{"name", "Lid"}, {"mesh", 0}, {"translation", {0, 0, 2}}, {"rotation", {0, 1, 0, 0}}},
          {{"name", "Hinge"}, {"translation", {1, 0, 0}}},
          {{"name", "Body"}, {"mesh", 1}, {"skin", 0}}}},
        {"scenes", {{{"nodes", {0, 3}}}}},
        {"scene", 0},
    };
    return m;
}

}  // namespace rendertest
