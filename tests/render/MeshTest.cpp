// Procedural meshes are well formed, shaped as asked, and shared by primitive and parameters.
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "engine/Content.h"
#include "engine/render/MeshPrimitives.h"
#include "tests/render/MeshSpecReading.h"
#include "tests/render/RenderTestRuntime.h"

namespace {

using engine::Mesh;
using engine::MeshSpec;
using rendertest::ReadSpec;
using rendertest::RenderingTest;

// Builds the procedural primitives and measures their triangles instead of comparing them with
// stored arrays. Shapes pairs specs with extents and a volume or area worked out by formula. The
// main test checks the arrays and the winding first, then holds the mesh to those numbers through
// SignedVolume or Area. The other tests cover the facing of flat shapes, reading from JSON, and
// the sharing of equal meshes by the render service.
constexpr float kPi = glm::pi<float>();

// The primitive must be a known name, because the defaults are dereferenced at once.
MeshSpec Spec(const char* primitive, void (*adjust)(MeshSpec&) = nullptr) {
    MeshSpec spec = *MeshSpec::Defaults(primitive);
    if (adjust)
        adjust(spec);
    return spec;
}

// The volume a closed mesh encloses, positive when its triangles face outwards.
float SignedVolume(const Mesh& mesh) {
    // Summed in double, since many small terms of either sign would lose digits in float.
    double volume = 0.0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::dvec3 a = mesh.vertices[mesh.indices[i]], b = mesh.vertices[mesh.indices[i + 1]],
                         c = mesh.vertices[mesh.indices[i + 2]];
        // The signed volume of the tetrahedron from the origin to the triangle: (1,0,0), (0,1,0),
        // (0,0,1) gives 1/6. Over a closed mesh the parts outside the surface cancel.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(volume);
}

float Area(const Mesh& mesh) {
    float area = 0.0f;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]], b = mesh.vertices[mesh.indices[i + 1]],
                        c = mesh.vertices[mesh.indices[i + 2]];
        // Half the parallelogram spanned by two edges. A length has no sign, so unlike the volume
        // this says nothing about winding.
        area += glm::length(glm::cross(b - a, c - a)) * 0.5f;
    }
    return area;
}

struct Shape {
    const char* name;
    MeshSpec spec;
    glm::vec3 extents;
    float volume;  // exact for the ideal shape; 0 for an open one, checked by area instead
    float area;
    float tolerance;  // relative, for the faceted round shapes
};

std::vector<Shape> Shapes() {
    // A rounded box is its inner box grown by a ball of the radius (Steiner's formula).
    const auto roundedVolume = [](glm::vec3 size, float r) {
        // Taking the radius off both ends leaves the inner box. Size 1 with radius 0.1 gives sides
        // of 0.8 and a volume of 0.512 + 0.384 + 0.0754 + 0.0042, about 0.976: the core, the slabs
        // on its faces, the quarter cylinders along its edges and the ball made up by its corners.
        const glm::vec3 i = size - 2.0f * r;
        return i.x * i.y * i.z + 2.0f * r * (i.x * i.y + i.y * i.z + i.z * i.x) +
               kPi * r * r * (i.x + i.y + i.z) + 4.0f / 3.0f * kPi * r * r * r;
    };
    // A capsule's height includes its caps: height 2 with radius 0.5 leaves a cylinder of length 1
    // plus one ball. With height 0.5, less than the 1.0 the caps need, just the ball remains, 0.5
    // in each direction.
    return {
        {"box",
         Spec("box",
              [](MeshSpec& s) {
                  s.size = {1, 2, 3};
              }),
         {0.5f, 1, 1.5f},
         6,
         0,
         1e-5f},
        {"roundedBox",
         Spec("roundedBox"),
         {0.5f, 0.5f, 0.5f},
         roundedVolume(glm::vec3(1), 0.1f),
         0,
         0.01f},
        {"roundedBox, radius half the thinnest side",
         Spec("roundedBox",
              [](MeshSpec& s) {
                  s.size = {1, 0.4f, 2};
                  // Half of the thinnest side, 0.4, is the largest radius allowed. The inner box
                  // is then 0 thick in y, so its core volume vanishes while the other terms stay.
                  s.radius = 0.2f;
                  s.segments = 6;
              }),
         {0.5f, 0.2f, 1},
         roundedVolume({1, 0.4f, 2}, 0.2f),
         0,
         0.01f},
        {"sphere", Spec("sphere"), {0.5f, 0.5f, 0.5f}, 4.0f / 3.0f * kPi * 0.125f, 0, 0.04f},
        {"capsule",
         Spec("capsule"),
         {0.5f, 1, 0.5f},
         kPi * 0.25f + 4.0f / 3.0f * kPi * 0.125f,
         0,
         0.03f},
        {"capsule no longer than its caps",
         Spec("capsule", [](MeshSpec& s) { s.height = 0.5f; }),
         {0.5f, 0.5f, 0.5f},
         4.0f / 3.0f * kPi * 0.125f,
         0,
         0.03f},
        {"cylinder",
         Spec("cylinder",
              [](MeshSpec& s) {
                  s.radius = 1;
                  s.height = 0.5f;
                  // With so few sides the expected volume is that of the octagonal prism, not of a
                  // round cylinder: 0.5 * 8 * sin(45°) * 0.5 is about 1.414 against 1.571. That is
                  // why the tolerance can be so tight.
                  s.segments = 8;
              }),
         {1, 0.25f, 1},
         0.5f * 8.0f * std::sin(2.0f * kPi / 8.0f) * 0.5f,
         0,
         1e-4f},
        {"plane",
         Spec("plane",
              [](MeshSpec& s) {
                  // A plane lies in x and z: the size's first number runs along x and the second
                  // along z, giving extents 2 and 1 and an area of 8. The third is not used.
                  s.size = {4, 2, 0};
                  s.segments = 3;
              }),
         {2, 0, 1},
         0,
         8,
         1e-5f},
        {"quad", Spec("quad"), {0.5f, 0.5f, 0}, 0, 1, 1e-5f},
    };
}

TEST(MeshPrimitives, ArraysAreConsistentAndShapesAreRight) {
    for (const auto& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        ASSERT_EQ(shape.spec.Fault(), "");
        const Mesh mesh = engine::BuildMesh(shape.spec);
        ASSERT_FALSE(mesh.vertices.empty());
        ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
        ASSERT_EQ(mesh.uvs.size(), mesh.vertices.size());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        std::vector<bool> used(mesh.vertices.size(), false);
        for (auto index : mesh.indices) {
            // Has to stop the test before the next line, which would write outside the list for a
            // bad index.
            ASSERT_LT(index, mesh.vertices.size());
            used[index] = true;
        }
        EXPECT_EQ(std::count(used.begin(), used.end(), false), 0) << "vertices no triangle uses";
        for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
            EXPECT_NEAR(glm::length(mesh.normals[v]), 1.0f, 1e-5f) << "normal " << v;
            EXPECT_GE(mesh.uvs[v].x, 0.0f);
            EXPECT_LE(mesh.uvs[v].x, 1.0f);
            EXPECT_GE(mesh.uvs[v].y, 0.0f);
            EXPECT_LE(mesh.uvs[v].y, 1.0f);
        }
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const auto a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            // The cross product points to the side the winding faces, and its length is 0 for a
            // triangle whose corners coincide or lie in a line.
            const glm::vec3 face = glm::cross(mesh.vertices[b] - mesh.vertices[a],
                                              mesh.vertices[c] - mesh.vertices[a]);
            EXPECT_GT(glm::length(face), 0.0f) << "triangle " << i / 3 << " has no area";
            // The sum of the corner normals stands for the direction at the triangle's middle; on
            // round shapes a single corner's normal leans away from the face.
            EXPECT_GT(glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]), 0.0f)
                << "triangle " << i / 3 << " faces inwards";
        }
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(mesh.bounds.extents[axis], shape.extents[axis], 1e-5f);
        EXPECT_NEAR(glm::length(mesh.bounds.center), 0.0f, 1e-5f);
        // An open shape encloses nothing and is listed with volume 0, which selects the area
        // check. For closed shapes the signed volume also fails a mesh turned inside out.
        if (shape.volume > 0.0f) {
            EXPECT_NEAR(SignedVolume(mesh), shape.volume, shape.volume * shape.tolerance);
        } else {
            EXPECT_NEAR(Area(mesh), shape.area, shape.area * shape.tolerance);
        }
    }
}

TEST(MeshPrimitives, FlatOnesFaceTheirDocumentedWay) {
    const struct {
        const char* primitive;
        glm::vec3 normal;
    } cases[] = {{"plane", {0, 1, 0}}, {"quad", {0, 0, -1}}};
    for (const auto& c : cases) {
        const Mesh mesh = engine::BuildMesh(*MeshSpec::Defaults(c.primitive));
        // The comparison is exact, so even a slightly tilted normal fails.
        for (const auto& n : mesh.normals)
            EXPECT_EQ(n, c.normal) << c.primitive;
    }
}

TEST(MeshPrimitives, ContentNamesThePrimitiveAndOnlyItsParameters) {
    MeshSpec spec;
    EXPECT_EQ(ReadSpec(R"({"primitive": "plane", "size": [4, 2], "segments": 3})", spec), "");
    EXPECT_EQ(spec.Key(), "plane size=4,2 segments=3");
    // The spec still holds the plane's 3 segments from the read above, yet the key shows 24:
    // reading starts from the primitive's defaults, not from what the spec held.
    EXPECT_EQ(ReadSpec(R"({"primitive": "capsule", "radius": 0.25})", spec), "");
    EXPECT_EQ(spec.Key(), "capsule radius=0.25 height=2 segments=24 rings=6");

    // Faults of one field point to that field. Those found by checking the finished shape point to
    // "/mesh" and name the primitive, such as a radius of 0.2 where half the smallest size is 0.1.
    const struct {
        const char* json;
        const char* fault;
    } faults[] = {
        {R"({"primitive": "cone"})", "/mesh/primitive: unknown mesh primitive 'cone'"},
        {R"({"size": [1, 1, 1]})", "/mesh: missing field 'primitive'"},
        {R"({"primitive": "box", "radius": 0.2})", "/mesh/radius: unknown field 'radius'"},
        {R"({"primitive": "quad", "size": [1, 1, 1]})",
         "/mesh/size: expected an array of 2 numbers"},
        {R"({"primitive": "box", "size": [1, 0, 1]})", "/mesh: box: sizes must be greater than 0"},
        {R"({"primitive": "roundedBox", "size": [1, 0.2, 1], "radius": 0.2})",
         "/mesh: roundedBox: the radius must lie between 0 and half the smallest size"},
        {R"({"primitive": "sphere", "segments": 2})", "/mesh: sphere: at least 3 segments"},
    };
    for (const auto& f : faults) {
        const std::string fault = ReadSpec(f.json, spec);
        EXPECT_EQ(fault.rfind(f.fault, 0), 0u) << f.json << " gave " << fault;
    }
}

TEST_F(RenderingTest, MeshesAreSharedByPrimitiveAndParameters) {
    MeshSpec small = *MeshSpec::Defaults("sphere");
    MeshSpec alsoSmall = small;
    MeshSpec big = small;
    big.radius = 1.0f;
    const auto a = service().GetMesh(small);
    ASSERT_TRUE(a);
    EXPECT_EQ(service().GetMesh(alsoSmall), a);
    EXPECT_NE(service().GetMesh(big), a);
    // A parameter the primitive does not use does not make another mesh.
    MeshSpec sized = small;
    // A sphere's key holds radius, segments and rings, so a changed size leaves it the same.
    sized.size = {3, 3, 3};
    EXPECT_EQ(service().GetMesh(sized), a);

    MeshSpec broken = small;
    broken.radius = -1.0f;
    // A faulty spec gives null and a logged reason, not an empty mesh.
    EXPECT_FALSE(service().GetMesh(broken));
    EXPECT_TRUE(ErrorContains("no mesh: sphere: the radius must be greater than 0"));
}

}  // namespace
