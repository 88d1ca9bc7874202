// A health loss started outside the round flow (the debug keys K and L) shows the unit's health
// view; when that sequence ends the view of the round's state comes back, instead of the health
// view staying for good with the table out of sight.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "game/DebugKeys.h"
#include "game/GameTypes.h"
#include "game/Scripts/CameraManager.h"
#include "game/Scripts/PillContainer.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/RoundManager.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

struct Match {
    engine::Runtime runtime{testsupport::QuietOptions(SUGARDUEL_CONTENT_DIR, 3)};

    Match() {
        game::RegisterGameTypes(runtime);
        game::AllowDebugKeys(runtime);  // K and L start the health losses
        // Every start passes the notice, which brings the host bridge the match relies on.
        EXPECT_TRUE(runtime.Boot(game::kFirstScene));
        runtime.Step();
        runtime.RequestSceneLoad("MainScene");
        runtime.RunFrames(2);
    }
    engine::InputService& Input() { return *runtime.FindService<engine::InputService>(); }
    RoundStates State() { return RoundManager::Instance()->CurrentState(); }
    CameraType View() { return CameraManager::Instance()->CurrentCameraType(); }

    void Key(engine::Key key) {
        Input().PressKey(key);
        runtime.Step();
    }
    // Clicks the boxes one by one, as a player does, until the player's turn begins.
    bool OpenTheBoxes() {
        for (int click = 0; click < 10 && State() == RoundStates::SetUp; ++click) {
            const auto boxes = PillManager::Instance()->CurrentPillContainers();
            if (boxes.empty() || !boxes.front())
                return false;
            const glm::vec3 screen =
                engine::Camera::main()->WorldToScreenPoint(boxes.front()->transform().position());
            Input().MovePointer(glm::vec2(screen));
            runtime.Step();
            Input().PressPointer();
            Input().ReleasePointer();
            runtime.Step();
        }
        return runtime.RunUntil([&] { return State() == RoundStates::PlayersTurn; }, 10.0);
    }
};

TEST(HealthViewReturn, TheRoundsViewComesBackWhenTheHealthViewsSequenceEnds) {
    struct Case {
        const char* name;
        engine::Key key;
        bool inPlayersTurn;
        CameraType healthView;
        CameraType roundView;
    };
    const Case cases[] = {
        {"K at set-up", engine::Key::K, false, CameraType::EnemyHealthView, CameraType::EnemyView},
        {"L at set-up", engine::Key::L, false, CameraType::PlayerHealthView, CameraType::EnemyView},
        {"K in the player's turn", engine::Key::K, true, CameraType::EnemyHealthView,
         CameraType::TableView},
        {"L in the player's turn", engine::Key::L, true, CameraType::PlayerHealthView,
         CameraType::TableView},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Match match;
        if (c.inPlayersTurn) {
            ASSERT_TRUE(match.OpenTheBoxes());
        }
        EXPECT_EQ(match.View(), c.roundView);

        match.Key(c.key);
        // The enemy's loss plays its fall and the reviver first (9.75 s).
        ASSERT_TRUE(match.runtime.RunUntil([&] { return match.View() == c.healthView; }, 12.0));
        EXPECT_TRUE(match.runtime.RunUntil([&] { return match.View() == c.roundView; }, 1.5))
            << "the health view stayed";
        match.runtime.RunFor(5.0);
        EXPECT_EQ(match.View(), c.roundView);
        EXPECT_EQ(match.State(), c.inPlayersTurn ? RoundStates::PlayersTurn : RoundStates::SetUp);
    }
}

}  // namespace
