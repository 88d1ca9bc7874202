// A pressed candy box goes at once, as the rules have it; a look-alike without collider opens
// its lid where it stood and is gone within a second.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/GameTypes.h"
#include "game/Scripts/PillContainer.h"
#include "game/Scripts/PillManager.h"
#include "tests/game/MatchSceneHarness.h"

namespace {

// The match scene with its boxes still closed.
class BoxOpeningLookTest : public matchscene::MatchSceneTest {
  protected:
    void SetUp() override { BootMatch(); }

    // The look-alike plays its clip on its root.
    engine::GameObject* LookAlike() {
        for (const auto& player : runtime.world().FindObjectsOfType<engine::ClipPlayer>()) {
            if (player->gameObject().templateName().rfind("BoxOpen_", 0) == 0)
                return &player->gameObject();
        }
        return nullptr;
    }
};

TEST_F(BoxOpeningLookTest, APressedBoxLeavesALidOpeningLookAlikeForAMoment) {
    const auto boxes = PillManager::Instance()->CurrentPillContainers();
    ASSERT_FALSE(boxes.empty());
    const engine::Ref<PillContainer> box = boxes.front();
    const glm::vec3 where = box->transform().position();
    const std::size_t pillsBefore = PillManager::Instance()->CurrentPills().size();
    ASSERT_TRUE(Release(where + glm::vec3(0, -0.1f, 0)));

    EXPECT_FALSE(box);  // the rules' box is gone, its candies spilled
    EXPECT_GT(PillManager::Instance()->CurrentPills().size(), pillsBefore);
    engine::GameObject* look = LookAlike();
    ASSERT_TRUE(look);
    EXPECT_LT(glm::length(look->transform().position() - where), 1e-4f);
    EXPECT_TRUE(look->GetComponentsInChildren<engine::Collider>().empty());
    engine::Transform* lid = look->transform().Find("Lid");
    ASSERT_TRUE(lid);
    runtime.RunFor(0.3);
    EXPECT_GT(glm::degrees(glm::angle(lid->localRotation())), 90.0f);  // thrown open

    runtime.RunFor(0.7);
    EXPECT_EQ(LookAlike(), nullptr);
}

}  // namespace
