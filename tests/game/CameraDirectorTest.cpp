// The camera director: which virtual camera has priority for each view, the health views' log
// lines and tip texts, and the use-item shot with its timer.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/Scripts/CameraManager.h"
#include "game/ui/VelUIMgr.h"
#include "game/ui/VirtualCamera.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

// The tolerance for timers: they are watched from step to step, so a change may be seen up to a
// frame away from its exact time.
constexpr double kFrame = 1.0 / 60.0;

// The seven virtual cameras in the director's order: six views, then the use-item camera.
constexpr std::array<const char*, 7> kCameras = {
    "Table", "Enemy", "Item", "EnemyHealth", "PlayerHealth", "EnemyCloseUp", "UseItem"};
using Priorities = std::array<int, 7>;

engine::RuntimeOptions Options() {
    return testsupport::QuietOptions(SUGARDUEL_TEST_FIXTURES "/game/presentation/content", 1);
}

class CameraDirectorTest : public ::testing::Test {
  protected:
    // The order matters: the types are registered before the scene that uses them boots, and the
    // director is fetched after the first step. Boot is checked with EXPECT because a fatal
    // assertion cannot be used in a constructor.
    CameraDirectorTest() {
        game::RegisterGameTypes(runtime);
        EXPECT_TRUE(runtime.Boot("Cameras"));
        runtime.Step();  // every object has started
        director = CameraManager::Instance();
    }

    // A scene object by its path from a root object.
    engine::GameObject& Object(const std::string& path) {
        // Splits off the root's name: "Cameras/UseItem" looks up the root "Cameras" and then its
        // child "UseItem". A path without a slash, such as "Drug Test", names the root itself.
        const auto slash = path.find('/');
        engine::GameObject* root = runtime.world().FindRoot(path.substr(0, slash));
        engine::Transform* found = root == nullptr ? nullptr
                                   : slash == std::string::npos
                                       ? &root->transform()
                                       : root->transform().Find(path.substr(slash + 1));
        EXPECT_NE(found, nullptr) << path;
        return found->gameObject();
    }
    // The game has its own VirtualCamera on the use-item object, so the engine's type is always
    // written with its namespace here.
    engine::VirtualCamera& EngineCamera(const char* name) {
        return *Object(std::string("Cameras/") + name).GetComponent<engine::VirtualCamera>();
    }
    // Reads all seven priorities in the order of kCameras, so an index there is also an index
    // here.
    Priorities Current() {
        Priorities p{};
        for (std::size_t i = 0; i < kCameras.size(); ++i)
            p[i] = EngineCamera(kCameras[i]).priority();
        return p;
    }
    // The expected state with one camera at 1 and the others at 0: Showing(2) is {0, 0, 1, 0, 0,
    // 0, 0}. Comparing whole arrays also catches a camera that was left raised.
    static Priorities Showing(std::size_t index) {
        Priorities p{};
        p[index] = 1;
        return p;
    }
    std::string Tip() { return VelUIMgr::Instance()->roundTipText->text; }
    engine::Ref<engine::Transform> Target() {
        return engine::Ref<engine::Transform>(Object("Drug Test").transform());
    }
    // Lists the errors since the log was last cleared, so the count grows over a test that does
    // not clear it.
    std::vector<std::string> Errors() {
        std::vector<std::string> errors;
        for (const auto& line : runtime.log().Lines())
            if (line.level == engine::LogLevel::Error)
                errors.push_back(line.text);
        return errors;
    }
    // Steps until the shown priorities change; the scaled seconds that took.
    double SecondsUntilChange() {
        // Only a difference in priorities ends the wait. A timer that restores the view already
        // shown goes unnoticed, so a test must show another view first. After five seconds the
        // check fails, and the time waited is still returned.
        const Priorities before = Current();
        const double start = runtime.time().time;
        EXPECT_TRUE(runtime.RunUntil([&] { return Current() != before; }, 5.0));
        return runtime.time().time - start;
    }

    // Declared before the director, so the runtime exists when the constructor body runs and is
    // destroyed after the reference to the director.
    engine::Runtime runtime{Options()};
    engine::Ref<CameraManager> director;
};

TEST_F(CameraDirectorTest, TheAuthoredStartViewGetsItsPrioritiesAndDrivesTheCamera) {
    EXPECT_EQ(director->CurrentCameraType(), CameraType::ItemView);
    EXPECT_EQ(Current(), Showing(2));
    const auto brain = engine::FindObjectOfType<engine::CameraBrain>();
    EXPECT_EQ(brain->ActiveVirtualCamera(),
              engine::Ref<engine::VirtualCamera>(EngineCamera("Item")));
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(CameraDirectorTest, EachViewTakesPriorityOneAndEveryOtherCameraZero) {
    // Each row gives the view, its index in kCameras and the side effects expected. Only the two
    // health views write a log line and a tip.
    const struct {
        CameraType type;
        std::size_t shown;
        const char* logLine;  // nullptr: no line
        const char* tip;      // nullptr: the tip stays as it was
    } cases[] = {
        {CameraType::TableView, 0, nullptr, nullptr},
        {CameraType::EnemyView, 1, nullptr, nullptr},
        {CameraType::ItemView, 2, nullptr, nullptr},
        {CameraType::EnemyHealthView, 3, "看向敌人血量", "对方甜腻值变化！"},
        {CameraType::PlayerHealthView, 4, "看向玩家血量", "玩家甜腻值变化！"},
        {CameraType::EnemyCloseUpView, 5, nullptr, nullptr},
    };
    const auto brain = engine::FindObjectOfType<engine::CameraBrain>();
    for (const auto& c : cases) {
        SCOPED_TRACE(kCameras[c.shown]);
        // Start each case from the use-item camera, so a write it forgets shows up.
        for (const char* name : kCameras)
            EngineCamera(name).SetPriority(1);
        // A marker text, so that a view without a tip can be told from one that clears it.
        VelUIMgr::Instance()->roundTipText->text = "before";
        runtime.log().Clear();

        director->ChangeCameraType(c.type);

        EXPECT_EQ(director->CurrentCameraType(), c.type);
        EXPECT_EQ(Current(), Showing(c.shown));
        EXPECT_EQ(Tip(), c.tip ? c.tip : "before");
        // The exact count also rules out extra lines, which a search for the expected text would
        // miss.
        EXPECT_EQ(runtime.log().Lines().size(), c.logLine ? 1u : 0u);
        if (c.logLine) {
            EXPECT_TRUE(runtime.log().Contains(engine::LogLevel::Info, c.logLine));
        }
        // Priorities change at once, but the active camera is read from the brain only after a
        // step.
        runtime.Step();
        EXPECT_EQ(brain->ActiveVirtualCamera(),
                  engine::Ref<engine::VirtualCamera>(EngineCamera(kCameras[c.shown])));
    }
}

TEST_F(CameraDirectorTest, AnUnknownViewIsOnlyRemembered) {
    director->ChangeCameraType(CameraType::EnemyView);
    VelUIMgr::Instance()->roundTipText->text = "before";
    runtime.log().Clear();

    // Index 6 of kCameras is the use-item camera, yet the value 6 does not raise it: the enemy
    // view's priorities stay while the director reports 6 as the current type.
    director->ChangeCameraType(static_cast<CameraType>(6));

    EXPECT_EQ(static_cast<int>(director->CurrentCameraType()), 6);
    EXPECT_EQ(Current(), Showing(1));
    EXPECT_EQ(Tip(), "before");
    EXPECT_TRUE(runtime.log().Lines().empty());
}

TEST_F(CameraDirectorTest, TheGameWrapperReadsAndWritesTheEngineCameraOnItsObject) {
    engine::GameObject& object = Object("Cameras/UseItem");
    // Without a namespace this is the game's own type; VCam() leads to the engine camera on the
    // same object.
    const auto wrapper = object.GetComponent<VirtualCamera>();
    engine::VirtualCamera& inner = *object.GetComponent<engine::VirtualCamera>();
    EXPECT_EQ(wrapper->VCam(), engine::Ref<engine::VirtualCamera>(inner));

    wrapper->SetPriority(7);
    wrapper->SetFollow(Target());
    wrapper->SetLookAt(Target());
    EXPECT_EQ(inner.priority(), 7);
    EXPECT_EQ(inner.follow(), Target());
    EXPECT_EQ(inner.lookAt(), Target());
    // Now the engine camera is written directly. The wrapper must report the new values, so it
    // cannot be answering from copies of what was set through it.
    inner.SetPriority(3);
    inner.SetFollow(nullptr);
    EXPECT_EQ(wrapper->Priority(), 3);
    EXPECT_FALSE(wrapper->Follow());
    EXPECT_EQ(wrapper->LookAt(), Target());
}

TEST_F(CameraDirectorTest, AUseItemShotAimsAtTheItemAndReturnsAfterItsTime) {
    for (const float held : {1.0f, 0.05f}) {  // the drug test, hammer and copy-cat; the vaccine
        SCOPED_TRACE(held);
        // Sets the view afresh for each duration, so both shots have the enemy view to return to.
        director->ChangeCameraType(CameraType::EnemyView);

        director->SetUseItemCameraTarget(Target(), held);

        EXPECT_EQ(Current(), Showing(6));
        // A shot raises the use-item camera without becoming the current view. The director still
        // reports the view from before, and that is the one the timer brings back.
        EXPECT_EQ(director->CurrentCameraType(), CameraType::EnemyView);
        engine::VirtualCamera& useItem = EngineCamera("UseItem");
        EXPECT_EQ(useItem.follow(), Target());
        EXPECT_EQ(useItem.lookAt(), Target());
        EXPECT_NEAR(SecondsUntilChange(), held, kFrame);
        EXPECT_EQ(Current(), Showing(1));
    }
}

TEST_F(CameraDirectorTest, TheShotTimerBringsBackTheViewItRememberedWhateverCameInBetween) {
    director->ChangeCameraType(CameraType::EnemyView);
    director->SetUseItemCameraTarget(Target(), 1.0f);

    // A view asked for during a shot shows at once but does not stop the timer.
    director->ChangeCameraType(CameraType::TableView);
    EXPECT_EQ(Current(), Showing(0));

    // No time has run since the shot began, so its full second is still to come. The timer then
    // changes the current type back as well as the priorities.
    EXPECT_NEAR(SecondsUntilChange(), 1.0, kFrame);
    EXPECT_EQ(Current(), Showing(1));
    EXPECT_EQ(director->CurrentCameraType(), CameraType::EnemyView);
}

TEST_F(CameraDirectorTest, AHealthViewDuringAShotLastsUntilTheShotEnds) {
    director->ChangeCameraType(CameraType::EnemyView);
    director->SetUseItemCameraTarget(Target(), 1.0f);
    runtime.RunFor(0.5);

    director->ChangeCameraType(CameraType::PlayerHealthView);
    EXPECT_EQ(Current(), Showing(4));

    // Half of the shot's second has passed, and changing the view did not restart the timer, so
    // the other half remains.
    EXPECT_NEAR(SecondsUntilChange(), 0.5, kFrame);
    EXPECT_EQ(Current(), Showing(1));
}

TEST_F(CameraDirectorTest, OverlappingShotsEachRestoreTheirViewWhenTheirTimerEnds) {
    director->ChangeCameraType(CameraType::EnemyView);
    director->SetUseItemCameraTarget(Target(), 1.0f);
    runtime.RunFor(0.5);
    // The shots begin at 0 and 0.5 seconds, so their timers end at 1.0 and 1.5.
    director->SetUseItemCameraTarget(Target(), 1.0f);  // remembers the enemy view too

    // The first timer cuts the second shot short.
    EXPECT_NEAR(SecondsUntilChange(), 0.5, kFrame);
    EXPECT_EQ(Current(), Showing(1));

    // The second timer asks for the enemy view again half a second later.
    director->ChangeCameraType(CameraType::TableView);
    // The table view was put in between because the enemy view was already showing, and restoring
    // it again would have changed no priorities.
    EXPECT_NEAR(SecondsUntilChange(), 0.5, kFrame);
    EXPECT_EQ(Current(), Showing(1));
}

// The item offer that begins during a shot (the opponent's hammer took the last pill) keeps
// the trays in view when the shot ends.
TEST_F(CameraDirectorTest, AShotEndingDuringTheItemOfferLeavesTheTraysInView) {
    // The item view is the exception to the timer's rule. Chosen during a shot that began in the
    // enemy view, it stays, where the table view would be replaced. A shot that began in the item
    // view simply returns to it.
    for (const CameraType before : {CameraType::EnemyView, CameraType::ItemView}) {
        director->ChangeCameraType(before);
        director->SetUseItemCameraTarget(Target(), 1.0f);
        if (before != CameraType::ItemView) {
            runtime.RunFor(0.1);
            director->ChangeCameraType(CameraType::ItemView);
        }
        // In the first case 0.1 seconds have already run, so this goes past the end of the shot;
        // in the second it lasts as long as the shot.
        runtime.RunFor(1.0);
        EXPECT_EQ(Current(), Showing(2));
        EXPECT_EQ(director->CurrentCameraType(), CameraType::ItemView);
    }
}

TEST_F(CameraDirectorTest, AShotWithoutTargetOrCameraIsAnErrorAndChangesNothing) {
    director->ChangeCameraType(CameraType::EnemyView);

    director->SetUseItemCameraTarget(nullptr, 1.0f);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Target 或 _useItemCamera 未设置！"});
    EXPECT_EQ(Current(), Showing(1));

    // No timer was started: a later view stays.
    director->ChangeCameraType(CameraType::TableView);
    // Twice the length asked for, so a timer started in spite of the error would have brought the
    // enemy view back by now.
    runtime.RunFor(2.0);
    EXPECT_EQ(Current(), Showing(0));

    engine::Destroy(Object("Cameras/UseItem"));
    runtime.Step();
    director->SetUseItemCameraTarget(Target(), 1.0f);
    // The log still holds the error from the missing target, so this one is the second.
    EXPECT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Errors().back(), "Target 或 _useItemCamera 未设置！");
    // Current() would look for the destroyed camera, so only the table camera's priority is read.
    EXPECT_EQ(EngineCamera("Table").priority(), 1);
}

}  // namespace
