// Meshes made of parts: each listed primitive becomes one index range, in order, moved by its
// position; simple primitives are one part, with the keys they always had.
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Content.h"
#include "engine/Engine.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/Renderer.h"
#include "tests/render/MeshSpecReading.h"
#include "tests/render/RenderTestRuntime.h"

namespace {

using engine::Mesh;
using engine::MeshSpec;
using rendertest::ReadSpec;
using rendertest::RenderingTest;

// Compares meshes joined from several primitives with the same primitives built alone, and checks
// their keys, faults and content form. PartOf and PartsOf make specs from the defaults, with an
// optional adjustment of the shape. BuildMesh turns a spec straight into arrays, while the render
// service's GetMesh also shares meshes between equal specs and logs why a faulty one gives none.
// ReadSpec takes a spec from JSON, and the last test follows an authored mesh from a booted scene
// to its renderer.
MeshSpec::Part PartOf(const char* primitive, glm::vec3 position = glm::vec3(0.0f),
                      void (*adjust)(MeshSpec&) = nullptr) {
    MeshSpec::Part part{*MeshSpec::Defaults(primitive), position};
    if (adjust)
        adjust(part.shape);
    return part;
}

// The list's order matters: it decides the order of the index ranges and is part of the key.
MeshSpec PartsOf(std::vector<MeshSpec::Part> parts) {
    MeshSpec spec = *MeshSpec::Defaults("parts");
    spec.parts = std::move(parts);
    return spec;
}

// A case with a pane and a ball on top.
MeshSpec Tester() {
    // In y the case spans -0.1 to 0.1, the pane 0.08 to 0.12 and the ball 0.05 to 0.15, so the
    // ball sets the top. In x and z both stay inside the case's ±0.2 and ±0.4.
    return PartsOf({PartOf("roundedBox", {0, 0, 0},
                           [](MeshSpec& s) {
                               s.size = {0.4f, 0.2f, 0.8f};
                               s.radius = 0.05f;
                               s.segments = 2;
                           }),
                    PartOf("box", {0, 0.1f, 0.2f},
                           [](MeshSpec& s) {
                               s.size = {0.2f, 0.04f, 0.2f};
                           }),
                    PartOf("sphere", {0.1f, 0.1f, -0.2f}, [](MeshSpec& s) {
                        s.radius = 0.05f;
                        s.segments = 8;
                        s.rings = 4;
                    })});
}

void ExpectBounds(const engine::MeshBounds& actual, glm::vec3 center, glm::vec3 extents) {
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(actual.center[axis], center[axis], 1e-6f) << "axis " << axis;
        EXPECT_NEAR(actual.extents[axis], extents[axis], 1e-6f) << "axis " << axis;
    }
}

TEST(MeshParts, EachPartIsItsPrimitiveMovedInOrder) {
    const MeshSpec spec = Tester();
    ASSERT_EQ(spec.Fault(), "");
    const Mesh mesh = engine::BuildMesh(spec);
    ASSERT_EQ(mesh.parts.size(), 3u);
    ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
    ASSERT_EQ(mesh.uvs.size(), mesh.vertices.size());

    // Where the next range has to start. Together with the final check against the index count, it
    // rules out gaps, overlaps and indices that belong to no part.
    std::uint32_t next = 0;
    for (std::size_t p = 0; p < spec.parts.size(); ++p) {
        SCOPED_TRACE("part " + std::to_string(p));
        const auto& range = mesh.parts[p];
        // The part's shape built by itself serves as the reference, at the origin and with indices
        // that start from its own first vertex.
        const Mesh alone = engine::BuildMesh(spec.parts[p].shape);
        const glm::vec3 offset = spec.parts[p].position;
        EXPECT_EQ(range.firstIndex, next) << "parts follow each other";
        ASSERT_EQ(range.indexCount, alone.indices.size());
        next += range.indexCount;
        for (std::uint32_t k = 0; k < range.indexCount; ++k) {
            // The two index values may differ, because the joined mesh holds the vertices of all
            // parts in one array. So the comparison goes through the indices to the vertices they
            // name.
            const auto index = mesh.indices[range.firstIndex + k];
            ASSERT_LT(index, mesh.vertices.size());
            const auto own = alone.indices[k];
            // Positions get a tolerance because adding the offset can round. Normals and uvs do
            // not change when a part is moved, so they must match exactly.
            ASSERT_LT(glm::length(mesh.vertices[index] - (alone.vertices[own] + offset)), 1e-6f);
            ASSERT_EQ(mesh.normals[index], alone.normals[own]);
            ASSERT_EQ(mesh.uvs[index], alone.uvs[own]);
        }
        // Moving a part shifts its center and leaves its extents alone.
        ExpectBounds(range.bounds, alone.bounds.center + offset, alone.bounds.extents);
    }
    EXPECT_EQ(next, mesh.indices.size()) << "the parts cover every triangle";
    // x and z from the case (±0.2, ±0.4), y from its bottom (-0.1) to the ball's top (0.15).
    ExpectBounds(mesh.bounds, {0, 0.025f, 0}, {0.2f, 0.125f, 0.4f});
}

TEST(MeshParts, SimplePrimitivesAreOnePartWithTheirOldKeys) {
    const struct {
        const char* primitive;
        const char* key;
    } cases[] = {
        {"box", "box size=1,1,1"},
        {"roundedBox", "roundedBox size=1,1,1 radius=0.1 segments=4"},
        {"sphere", "sphere radius=0.5 segments=24 rings=12"},
        {"capsule", "capsule radius=0.5 height=2 segments=24 rings=6"},
        {"cylinder", "cylinder radius=0.5 height=2 segments=24"},
        {"plane", "plane size=10,10 segments=1"},
        {"quad", "quad size=1,1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.primitive);
        const Mesh mesh = engine::BuildMesh(*MeshSpec::Defaults(c.primitive));
        // The key lists the primitive's own parameters in a fixed order, with numbers in short
        // form: 1 and 0.1, not 1.0 or 0.100000.
        EXPECT_EQ(mesh.key, c.key);
        ASSERT_EQ(mesh.parts.size(), 1u);
        EXPECT_EQ(mesh.parts[0].firstIndex, 0u);
        // A simple primitive still has one part over all its indices, so code that walks the parts
        // needs no special case for it.
        EXPECT_EQ(mesh.parts[0].indexCount, mesh.indices.size());
        ExpectBounds(mesh.parts[0].bounds, mesh.bounds.center, mesh.bounds.extents);
    }
}

TEST_F(RenderingTest, PartsKeyNamesEveryPartItsPlaceAndOrder) {
    const MeshSpec spec = PartsOf(
        {PartOf("box"), PartOf("sphere", {0, 1, 0}, [](MeshSpec& s) { s.radius = 0.25f; })});
    // A part at the origin gets no position in the key, as the box shows; the sphere's offset is
    // written after its parameters.
    EXPECT_EQ(spec.Key(),
              "parts [box size=1,1,1; sphere radius=0.25 segments=24 rings=12 "
              "position=0,1,0]");

    MeshSpec moved = spec;
    moved.parts[1].position.y = 2.0f;
    // The same two parts in the other order would fill the index ranges differently, so they must
    // not share a mesh.
    MeshSpec swapped = spec;
    std::swap(swapped.parts[0], swapped.parts[1]);
    MeshSpec resized = spec;
    resized.parts[0].shape.size.x = 2.0f;
    MeshSpec unusedParameter = spec;
    unusedParameter.parts[1].shape.size = {3, 3, 3};  // a sphere has no size
    // A lone box must also differ from a list that holds a box.
    MeshSpec alone = *MeshSpec::Defaults("box");

    const auto mesh = service().GetMesh(spec);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->parts.size(), 2u);
    // A separate copy of the spec finds the same mesh, so sharing goes by content and not by the
    // spec's address.
    EXPECT_EQ(service().GetMesh(MeshSpec(spec)), mesh);
    EXPECT_EQ(service().GetMesh(unusedParameter), mesh);
    for (const MeshSpec* other : {&moved, &swapped, &resized, &alone})
        EXPECT_NE(service().GetMesh(*other), mesh) << other->Key();
}

TEST_F(RenderingTest, PartsFaultsNameThePart) {
    // NaN makes every ordered comparison false, so a plain limit check may not catch it; the fault
    // has to come from a test for finite numbers.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        MeshSpec spec;
        const char* fault;
    } cases[] = {
        {PartsOf({}), "parts: at least 1 part"},
        {PartsOf({PartOf("box"), PartOf("box"),
                  PartOf("sphere", {}, [](MeshSpec& s) { s.segments = 2; })}),
         "parts: part 2: sphere: at least 3 segments"},
        {PartsOf({PartOf("box", {0, nan, 0})}), "parts: part 0: the position must be finite"},
        {PartsOf({PartOf("box"), MeshSpec::Part{PartsOf({PartOf("box")}), {}}}),
         "parts: part 1: parts do not nest"},
    };
    // A fault shows in three places: Fault() gives the text, GetMesh gives null and logs it after
    // "no mesh: ", and BuildMesh gives a mesh without indices. Parts count from 0, so the sphere
    // with 2 segments, third in its list, is "part 2".
    for (const auto& c : cases) {
        EXPECT_EQ(c.spec.Fault(), c.fault);
        EXPECT_FALSE(service().GetMesh(c.spec));
        EXPECT_TRUE(ErrorContains(std::string("no mesh: ") + c.fault)) << c.fault;
        EXPECT_TRUE(engine::BuildMesh(c.spec).indices.empty());
    }
}

TEST(MeshParts, ContentListsPartsWithTheirPositions) {
    MeshSpec spec;
    ASSERT_EQ(ReadSpec(R"({"primitive": "parts", "parts": [
                  {"primitive": "roundedBox", "size": [1, 0.5, 2], "radius": 0.1, "segments": 2},
                  {"primitive": "box", "size": [0.5, 0.1, 0.5], "position": [0, 0.3, 0.5]}]})",
                       spec),
              "");
    // The first part gave no position and so sits at the origin, which the key leaves out.
    EXPECT_EQ(spec.Key(),
              "parts [roundedBox size=1,0.5,2 radius=0.1 segments=2; "
              "box size=0.5,0.1,0.5 position=0,0.3,0.5]");

    // The place is as narrow as the fault allows: a bad field points to the field, sizes of 0
    // point to the part, and an empty or nested list is a fault of the whole mesh.
    const struct {
        const char* json;
        const char* fault;
    } faults[] = {
        {R"({"primitive": "parts"})", "/mesh: missing field 'parts'"},
        {R"({"primitive": "parts", "parts": {}})", "/mesh/parts: expected an array"},
        {R"({"primitive": "parts", "parts": []})", "/mesh: parts: at least 1 part"},
        {R"({"primitive": "parts", "parts": [{"primitive": "box"}], "size": [1, 1, 1]})",
         "/mesh/size: unknown field 'size'"},
        {R"({"primitive": "box", "position": [0, 1, 0]})",
         "/mesh/position: unknown field 'position'"},
        {R"({"primitive": "parts", "parts": [{"primitive": "box"}, {"size": [1, 1, 1]}]})",
         "/mesh/parts/1: missing field 'primitive'"},
        {R"({"primitive": "parts", "parts": [{"primitive": "cone"}]})",
         "/mesh/parts/0/primitive: unknown mesh primitive 'cone'"},
        {R"({"primitive": "parts", "parts": [{"primitive": "box", "radius": 0.1}]})",
         "/mesh/parts/0/radius: unknown field 'radius'"},
        {R"({"primitive": "parts", "parts": [{"primitive": "box", "position": [0, 1]}]})",
         "/mesh/parts/0/position: expected an array of 3 numbers"},
        {R"({"primitive": "parts", "parts": [{"primitive": "box"},
             {"primitive": "box", "size": [1, 0, 1]}]})",
         "/mesh/parts/1: box: sizes must be greater than 0"},
        {R"({"primitive": "parts", "parts": [{"primitive": "box"},
             {"primitive": "parts", "parts": [{"primitive": "box"}]}]})",
         "/mesh: parts: part 1: parts do not nest"},
    };
    for (const auto& f : faults) {
        const std::string fault = ReadSpec(f.json, spec);
        // rfind with position 0 can match only at the start, so this asks whether the error begins
        // with the expected text; more may follow it.
        EXPECT_EQ(fault.rfind(f.fault, 0), 0u) << f.json << " gave " << fault;
    }
}

TEST_F(RenderingTest, AuthoredPartsMeshGivesItsRendererThePartsAndTheirBounds) {
    ASSERT_TRUE(runtime.Boot("Parts"));
    auto* tester = runtime.world().FindRoot("Tester");
    ASSERT_TRUE(tester);
    const auto renderer = tester->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->materialCount(), 3);
    const auto mesh = renderer->mesh();
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->parts.size(), 3u);
    // Part bounds stay in the mesh's own space, where this part ends at y = 0.1 + 0.01 = 0.11. The
    // renderer's bounds follow the object: y from 1.01 - 0.11 = 0.9 to 1.01 + 0.11 = 1.12.
    ExpectBounds(mesh->parts[2].bounds, {0, 0.1f, -0.2f}, {0.1f, 0.01f, 0.05f});
    // The case's bottom to the pane's top, lifted by the object's position.
    ExpectBounds(renderer->bounds(), {0, 1.01f, 0}, {0.2f, 0.11f, 0.4f});
}

}  // namespace
