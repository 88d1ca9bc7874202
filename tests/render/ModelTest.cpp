// Models read from glTF binary files: meshes of parts with their materials, node trees built
// as scene objects with the authored ones matched in, skins, and faulty files refused.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/render/InstallRendering.h"
#include "engine/render/Light.h"
#include "engine/render/Model.h"
#include "engine/render/Renderer.h"
#include "tests/QuietRuntimeOptions.h"
#include "tests/render/GlbFixture.h"

namespace rendertest {
namespace {

bool Near(glm::vec3 a, glm::vec3 b) {
    return glm::length(a - b) < 1e-4f;
}

// A content folder of its own for each test: a material asset "Red", the model files the test
// writes and a scene.
class ModelFiles : public ::testing::Test {
  protected:
    // The random suffix keeps test processes that run at once apart. The folders come first, as an
    // ofstream does not create missing directories.
    ModelFiles() {
        root_ = std::filesystem::temp_directory_path() /
                ("sugarduel-models-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root_ / "Resources/Models");
        std::filesystem::create_directories(root_ / "Resources/Materials");
        std::filesystem::create_directories(root_ / "scenes");
        Write("Resources/Materials/Red.asset",
              R"({"class": "Material", "color": [0.9, 0.1, 0.1, 1]})");
    }
    ~ModelFiles() override { std::filesystem::remove_all(root_); }

    // Binary mode prevents newline translation in a .glb. The stream is a temporary, so the file
    // is closed when the statement ends and a later load sees it whole.
    void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(root_ / path, std::ios::binary) << bytes;
    }
    // Files the scene refers to must be written before this call. Rendering is installed ahead of
    // the boot so that the scene can use its components.
    engine::Runtime& Boot(const std::string& scene) {
        Write("scenes/Stage.json", scene);
        runtime_ = std::make_unique<engine::Runtime>(testsupport::QuietOptions(root_, 1));
        engine::InstallRendering(*runtime_);
        EXPECT_TRUE(runtime_->Boot("Stage"));
        return *runtime_;
    }
    // The text before the first slash names a root object and the rest is a path below it:
    // "Holder/Root/Lid" looks up the root "Holder", then "Root/Lid" from its transform. Without a
    // slash, substr(0, npos) takes the whole string and the root's own transform is returned.
    engine::Transform& Find(const std::string& path) {
        const auto slash = path.find('/');
        engine::GameObject* top = runtime_->world().FindRoot(path.substr(0, slash));
        EXPECT_TRUE(top) << path;
        engine::Transform* found = slash == std::string::npos
                                       ? &top->transform()
                                       : top->transform().Find(path.substr(slash + 1));
        EXPECT_TRUE(found) << path;
        return *found;
    }
    std::size_t Errors(std::string_view fragment) {
        return runtime_->log().CountContaining(engine::LogLevel::Error, fragment);
    }

    std::filesystem::path root_;
    std::unique_ptr<engine::Runtime> runtime_;
};

TEST(GlbModel, ReadsEachPrimitiveAsAPartWithItsMaterialMirroredIntoTheEnginesFrame) {
    std::string error;
    const auto model = engine::ReadGlbModel(TwoTriangles().Bytes(), "Models/Test", nullptr, error);
    ASSERT_TRUE(model) << error;
    const engine::ModelMesh* quad = model->FindMesh("Quad");
    ASSERT_TRUE(quad);
    const engine::Mesh& mesh = *quad->mesh;
    ASSERT_EQ(mesh.parts.size(), 2u);
    EXPECT_EQ(mesh.parts[1].firstIndex, 3u);
    EXPECT_EQ(mesh.parts[1].indexCount, 3u);
    EXPECT_FALSE(mesh.skinned());
    // z is mirrored; the triangles are turned round, so they still face their normals.
    EXPECT_TRUE(Near(mesh.normals[0], {0, 0, -1}));
    // Mirroring one axis reverses the winding, so the indices must be reordered too. For corners
    // (0,0,0), (0,1,0) and (1,0,0), cross(b - a, c - a) is (0,0,-1), in line with a normal of
    // (0,0,-1); with the last two swapped it would point the other way.
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[t]], b = mesh.vertices[mesh.indices[t + 1]],
                        c = mesh.vertices[mesh.indices[t + 2]];
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), mesh.normals[mesh.indices[t]]), 0.0f) << t;
    }
    ASSERT_EQ(quad->materials.size(), 2u);
    const engine::Material& red = *quad->materials[0];
    EXPECT_EQ(red.displayName(), "Red");
    // The power curve gives 0.5^(1/2.2), about 0.7297. The piecewise sRGB curve would give about
    // 0.7354, which is outside the tolerance.
    EXPECT_NEAR(red.color().r, 0.7297f, 1e-3f);  // 0.5 linear, as displayed
    EXPECT_NEAR(red.GetFloat("_Glossiness"), 0.75f, 1e-5f);
    EXPECT_NEAR(quad->materials[1]->color().a, 0.5f, 1e-5f);  // blended: see-through

    const engine::ModelMesh* body = model->FindMesh("SkinnedQuad");
    ASSERT_TRUE(body && body->mesh->skinned());
    EXPECT_EQ(body->mesh->jointBounds.size(), 2u);
    ASSERT_EQ(model->skins().size(), 1u);
    // Bones are kept as paths from the model's top, joined with '/', and their order is the order
    // of the skin's matrices.
    EXPECT_EQ(model->skins()[0].bonePaths, (std::vector<std::string>{"Root", "Root/Hinge"}));
    // Column 3 of a glm matrix is its translation. The hinge rests at (1, 1, 0) in the mesh's
    // space, so its inverse bind moves by (-1, -1, 0).
    EXPECT_TRUE(Near(glm::vec3(model->skins()[0].inverseBinds[1][3]), {-1, -1, 0}));
}

TEST_F(ModelFiles, AnObjectNamingAModelGetsItsNodesWithTheAuthoredOnesMatchedIn) {
    Write("Resources/Models/Test.glb", TwoTriangles().Bytes());
    Boot(R"({"objects": [{"name": "Holder", "model": "Models/Test", "children": [
        {"name": "Root", "components": [{"class": "Light"}], "children": [
            {"name": "Lid", "position": [0, 0, -3], "children": [{"name": "Knob"}]},
            {"name": "Extra"}]},
        {"name": "Added"}]}]})");
    // Authored objects match nodes by name at the same level. Root gives no position and so keeps
    // the file's (0, 1, 0), while Lid overrides its position only and keeps the file's rotation.
    engine::Transform& lid = Find("Holder/Root/Lid");
    EXPECT_TRUE(Near(Find("Holder/Root").localPosition(), {0, 1, 0}));
    EXPECT_TRUE(Near(lid.localPosition(), {0, 0, -3}));  // the authored position wins
    // A quaternion and its negative are the same rotation, so the absolute dot product is
    // compared: 1 means a half turn about the y axis, whichever sign was stored.
    EXPECT_NEAR(std::abs(glm::dot(lid.localRotation(),
                                  glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)))),
                1.0f, 1e-5f);
    EXPECT_TRUE(Find("Holder/Root").GetComponent<engine::Light>());
    Find("Holder/Root/Lid/Knob");
    Find("Holder/Root/Extra");
    Find("Holder/Added");
    const auto renderer = lid.GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(renderer);
    ASSERT_EQ(renderer->materialCount(), 2);
    // The store's "Red" is the model's material of that name.
    EXPECT_EQ(renderer->sharedMaterials()[0],
              runtime_->resources().Load<engine::Material>("Materials/Red"));
    EXPECT_EQ(renderer->sharedMaterials()[1]->displayName(), "Blue");
    EXPECT_EQ(Errors(""), 0u);
}

TEST_F(ModelFiles, ASkinnedBodyFollowsItsBones) {
    Write("Resources/Models/Test.glb", TwoTriangles().Bytes());
    Boot(R"({"objects": [{"name": "Holder", "model": "Models/Test"}]})");
    const auto body = Find("Holder/Body").GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_TRUE(body && body->hasSkin());
    std::vector<glm::mat4> skin;
    // Fills the vector with one matrix per bone, slot 0 for Root and slot 1 for Root/Hinge. Each
    // combines the bone's current placement with its inverse bind, so at rest the two cancel.
    ASSERT_TRUE(body->SkinMatrices(skin));
    ASSERT_EQ(skin.size(), 2u);
    for (const glm::mat4& bone : skin)
        EXPECT_TRUE(Near(glm::vec3(bone[3]), {0, 0, 0}));  // at rest, the mesh as modelled
    // Only z changes from the rest position. Root stands at (0, 1, 0), so the hinge moves to (1,
    // 1, 0.5); adding the inverse bind's (-1, -1, 0) leaves (0, 0, 0.5). Root is the parent, so
    // its own matrix does not change.
    Find("Holder/Root/Hinge").SetLocalPosition({1, 0, 0.5f});
    ASSERT_TRUE(body->SkinMatrices(skin));
    EXPECT_TRUE(Near(glm::vec3(skin[1][3]), {0, 0, 0.5f}));
    EXPECT_TRUE(Near(glm::vec3(skin[0][3]), {0, 0, 0}));
    // Vertices 1 and 3 follow the hinge: the box reaches half a unit further along z.
    EXPECT_NEAR(body->SkinnedBounds(skin).max().z, 0.5f, 1e-4f);
    // A part's own boxes per bone follow the same bones (a part is culled by them); a part
    // without any keeps the box it is given.
    // (Both parts hold the same four vertices.)
    const engine::MeshBounds given{{7, 7, 7}, {1, 1, 1}};
    // The given box reaches z = 8 (centre 7, extent 1), so a result of 0.5 can come only from the
    // joint boxes.
    ASSERT_EQ(body->mesh()->parts.size(), 2u);
    for (const auto& part : body->mesh()->parts) {
        EXPECT_EQ(part.jointBounds.size(), 2u);
        EXPECT_NEAR(
            engine::SkinnedMeshRenderer::SkinnedBounds(part.jointBounds, skin, given).max().z, 0.5f,
            1e-4f);
    }
    EXPECT_TRUE(
        Near(engine::SkinnedMeshRenderer::SkinnedBounds({}, skin, given).center, {7, 7, 7}));
}

// A mesh taken from a model that is not there costs that renderer only: an error line naming
// the field, nothing to draw, and the rest of the scene built.
TEST_F(ModelFiles, AMeshFromAMissingModelIsAnErrorAndTheSceneStillBuilds) {
    Write("Resources/Models/Test.glb", TwoTriangles().Bytes());
    Boot(R"({"objects": [
        {"name": "Lost", "components": [{"class": "MeshRenderer",
            "mesh": {"model": "Models/Nowhere", "mesh": "Quad"}}]},
        {"name": "Holder", "model": "Models/Test"}]})");
    EXPECT_EQ(Errors("/components/0/mesh/model"), 1u);
    const auto lost = Find("Lost").GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(lost);
    EXPECT_FALSE(lost->mesh());
    Find("Holder/Root/Lid");
}

// One faulty file: how to make it from a sound one and what the error has to say. The name becomes
// the test's suffix, where GoogleTest allows only letters, digits and underscores and no
// duplicates.
struct Fault {
    const char* name;
    std::function<void(GlbParts&)> spoil;
    const char* expected;
};

class FaultyModels : public ModelFiles, public ::testing::WithParamInterface<Fault> {};

// The booted scene is empty, so the file is asked for by the LoadAsset call alone, and each fault
// must yield a null asset and a single error line.
TEST_P(FaultyModels, AreRefusedWithAnErrorNamingTheFile) {
    GlbParts parts = TwoTriangles();
    GetParam().spoil(parts);
    Write("Resources/Models/Bad.glb", parts.Bytes());
    Boot(R"({"objects": []})");
    EXPECT_FALSE(runtime_->resources().LoadAsset("Models/Bad"));
    EXPECT_EQ(runtime_->log().CountContaining(engine::LogLevel::Error, "Bad.glb: "), 1u);
    EXPECT_EQ(Errors(GetParam().expected), 1u) << GetParam().name;
}

// Each case changes one thing in a file that otherwise reads, so the refusal can be traced to that
// change. NodeWithTwoParents, for example, lists node 1 under node 2 although it already has a
// parent. The last lambda names the tests after their cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, FaultyModels,
    ::testing::Values(
        Fault{"AccessorPastItsView", [](GlbParts& m) { m.gltf["accessors"][0]["count"] = 400; },
              "lies outside its buffer view"},
        Fault{"ViewPastTheBuffer",
              [](GlbParts& m) { m.gltf["bufferViews"][6]["byteLength"] = 4000; },
              "lies outside its buffer"},
        Fault{"IndexPastTheVertices",
              [](GlbParts& m) {
                  // The accessors stay valid here and only the stored index changes, so the fault
                  // shows only when the index values themselves are checked against the vertex
                  // count.
                  const std::uint16_t nine = 9;
                  std::memcpy(m.bin.data() + 98, &nine, 2);
              },
              "an index names no vertex"},
        Fault{"NodeWithTwoParents", [](GlbParts& m) { m.gltf["nodes"][2]["children"] = {1}; },
              "more than one parent"},
        Fault{"NodesInACircle", [](GlbParts& m) { m.gltf["nodes"][1]["children"] = {0}; },
              "the nodes form a circle"},
        Fault{"TooManyBones",
              [](GlbParts& m) { m.gltf["skins"][0]["joints"] = std::vector<int>(40, 2); },
              "40 bones"},
        Fault{"Points", [](GlbParts& m) { m.gltf["meshes"][0]["primitives"][0]["mode"] = 0; },
              "only triangles"},
        Fault{"NormalsShort", [](GlbParts& m) { m.gltf["accessors"][1]["count"] = 3; },
              "NORMAL does not match POSITION"},
        Fault{"SlashInAName", [](GlbParts& m) { m.gltf["nodes"][2]["name"] = "Hin/ge"; },
              "a name with '/'"},
        Fault{"TwoMeshesOfOneName", [](GlbParts& m) { m.gltf["meshes"][1]["name"] = "Quad"; },
              "two meshes are named 'Quad'"},
        Fault{"OutsideFile", [](GlbParts& m) { m.gltf["buffers"][0]["uri"] = "/etc/passwd"; }, ""},
        Fault{"NotJson", [](GlbParts& m) { m.gltf = "not an object"; }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GlbModel, ABrokenHeaderOrACutFileIsRefusedNotRead) {
    std::string error;
    EXPECT_FALSE(engine::ReadGlbModel("a text file, not a model", "Models/X", nullptr, error));
    EXPECT_EQ(error, "not a glTF binary file");
    std::string bytes = TwoTriangles().Bytes();
    std::string longer = bytes;
    // Bytes 8 to 11 of the header hold the file's total length, low byte first. Adding 4 makes it
    // disagree with the real size, even if the low byte wraps round.
    longer[8] = static_cast<char>(longer[8] + 4);
    EXPECT_FALSE(engine::ReadGlbModel(longer, "Models/X", nullptr, error));
    EXPECT_EQ(error, "a glTF 2 binary file's header does not fit the file");
    // Every cut of a sound file is refused (and read nothing out of bounds on the way).
    for (std::size_t cut = 0; cut < bytes.size(); cut += 3) {
        // Cuts start at 0, the empty file, and stop short of the full size. A step of 3 lands on
        // and between the format's 4-byte boundaries: 0, 3, 6 and 9 fall in the header, 12 just
        // after it.
        std::string cutFile = bytes.substr(0, cut);
        EXPECT_FALSE(engine::ReadGlbModel(cutFile, "Models/X", nullptr, error)) << cut;
    }
}

TEST(GlbModel, TheGamesModelsAllRead) {
    const auto folder = std::filesystem::path(SUGARDUEL_CONTENT_DIR) / "Resources/Models";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".glb")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        std::string error;
        EXPECT_TRUE(
            engine::ReadGlbModel(bytes, "Models/" + entry.path().stem().string(), nullptr, error))
            << entry.path() << ": " << error;
        ++count;
    }
    // Without this an empty folder would pass, as the loop would check nothing.
    EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace rendertest
