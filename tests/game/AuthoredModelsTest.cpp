// The authored scenes and templates against the models they are built from: every node an
// animation clip moves is there, and every skinned body finds its bones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "engine/animation/AnimationOutput.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/GameTypes.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

class AuthoredModels : public ::testing::Test {
  protected:
    engine::Runtime runtime{testsupport::QuietOptions(SUGARDUEL_CONTENT_DIR)};

    // The game's types are registered before either test builds content.
    void SetUp() override { game::RegisterGameTypes(runtime); }

    // What is wrong with the objects of one built file, as lines naming the object.
    static std::vector<std::string> Faults(const engine::ContentLoader::Built& built) {
        // Gathers every fault instead of stopping at the first, so one run names all the broken
        // objects of a file. An empty list means that the animators, clip players and skinned
        // bodies all found their nodes.
        std::vector<std::string> faults;
        for (const auto& object : built) {
            for (const auto& animator : object->GetComponents<engine::Animator>()) {
                for (const auto& missing : animator->MissingNodes())
                    faults.push_back(object->Describe() + ": " + missing);
            }
            for (const auto& player : object->GetComponents<engine::ClipPlayer>()) {
                // A player may have no clip assigned; it has no tracks to check, and the clip is
                // dereferenced below.
                if (!player->clip())
                    continue;
                for (const auto& path :
                     engine::MissingTrackNodes(*player->clip(), object->transform()))
                    faults.push_back(object->Describe() + ": clip node '" + path + "'");
            }
            // Only the success of SkinMatrices matters here; the matrices themselves are not read,
            // so one buffer serves all bodies.
            std::vector<glm::mat4> skin;
            for (const auto& body : object->GetComponents<engine::SkinnedMeshRenderer>()) {
                if (body->hasSkin() && !body->SkinMatrices(skin))
                    faults.push_back(object->Describe() + ": no bones");
            }
        }
        return faults;
    }

    std::string ErrorLines() {
        std::string text;
        for (const auto& line : runtime.log().Lines()) {
            if (line.level == engine::LogLevel::Error)
                text += line.text + "\n";
        }
        return text;
    }
};

TEST_F(AuthoredModels, EveryClipOfTheMatchSceneMovesNodesItsObjectHas) {
    const auto built = runtime.content().BuildScene("MainScene");
    ASSERT_TRUE(built);
    // Comparing with an empty list, rather than asking whether it is empty, prints the faults when
    // the test fails.
    EXPECT_EQ(Faults(*built), std::vector<std::string>{});
    EXPECT_EQ(ErrorLines(), "");
}

TEST_F(AuthoredModels, EveryClipOfEveryTemplateMovesNodesItsObjectHas) {
    const auto folder = std::filesystem::path(SUGARDUEL_CONTENT_DIR) / "templates";
    int templates = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json")
            continue;
        const std::string name = entry.path().stem().string();
        const auto built = runtime.content().BuildTemplate(name);
        // A template that cannot be built ends the test, since its objects are needed next; faults
        // in a built one are reported and the loop goes on.
        ASSERT_TRUE(built) << name;
        EXPECT_EQ(Faults(*built), std::vector<std::string>{}) << name;
        ++templates;
    }
    // A folder without templates would otherwise pass with nothing checked.
    EXPECT_GT(templates, 0);
    // The log is not cleared between templates, so this covers the errors of all of them.
    EXPECT_EQ(ErrorLines(), "");
}

// What a person sees of an item is what a click takes: each item's collider is the box of its
// drawn shape (a few millimetres to spare at most), not a box much larger that hides a candy
// lying behind it, nor one smaller than the item.
TEST_F(AuthoredModels, EachItemsColliderIsTheBoxOfItsDrawnShape) {
    constexpr float kSpare = 0.003f;  // metres a side the collider may pass the drawing
    constexpr float kShort = 0.0005f;
    for (const char* name :
         {"Item_CopyCat", "Item_DrugTest", "Item_Hammer", "Item_Skip", "Item_Vaccine"}) {
        SCOPED_TRACE(name);
        const auto built = runtime.content().BuildTemplate(name);
        ASSERT_TRUE(built);
        const engine::GameObject& root = *built->front();
        const auto collider = root.GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(collider);
        glm::vec3 drawnMin(1e9f), drawnMax(-1e9f);
        for (const auto& renderer : root.GetComponentsInChildren<engine::Renderer>()) {
            const engine::MeshBounds bounds = renderer->localBounds();
            for (int corner = 0; corner < 8; ++corner) {
                const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                                     (corner & 4) ? 1.0f : -1.0f);
                const glm::vec3 at = root.transform().InverseTransformPoint(
                    renderer->transform().TransformPoint(bounds.center + sign * bounds.extents));
                drawnMin = glm::min(drawnMin, at);
                drawnMax = glm::max(drawnMax, at);
            }
        }
        ASSERT_LT(drawnMin.x, drawnMax.x) << "the item is drawn";
        const glm::vec3 boxMin = collider->center() - collider->size() * 0.5f;
        const glm::vec3 boxMax = collider->center() + collider->size() * 0.5f;
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE("axis " + std::to_string(axis));
            EXPECT_LE(boxMin[axis], drawnMin[axis] + kShort);
            EXPECT_GE(boxMin[axis], drawnMin[axis] - kSpare);
            EXPECT_GE(boxMax[axis], drawnMax[axis] - kShort);
            EXPECT_LE(boxMax[axis], drawnMax[axis] + kSpare);
        }
    }
    EXPECT_EQ(ErrorLines(), "");
}

}  // namespace
