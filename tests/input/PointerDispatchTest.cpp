// Pointer events reach the object under the pointer in the order a player produces them.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InstallInput.h"
#include "engine/input/PointerHandlers.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Writes one line for each event, made of the name of the object that holds the handler and the
// event. When an event bubbles up, the line therefore names the listening parent and not the
// object that was hit.
class Recorder final : public engine::Component,
                       public engine::PointerEnterHandler,
                       public engine::PointerExitHandler,
                       public engine::PointerDownHandler,
                       public engine::PointerUpHandler,
                       public engine::PointerClickHandler {
  public:
    // Borrowed from the fixture and used unchecked, so it must be set before the first event;
    // Record does that as it adds the component.
    std::vector<std::string>* log = nullptr;
    bool destroyOnDown = false;
    void OnPointerEnter() override { log->push_back(gameObject().name() + ":enter"); }
    void OnPointerExit() override { log->push_back(gameObject().name() + ":exit"); }
    void OnPointerDown() override {
        log->push_back(gameObject().name() + ":down");
        // The line is written before the object is destroyed, so the press that destroys it still
        // shows in the log.
        if (destroyOnDown)
            engine::Runtime::Current().world().Destroy(gameObject());
    }
    void OnPointerUp() override { log->push_back(gameObject().name() + ":up"); }
    void OnPointerClick() override { log->push_back(gameObject().name() + ":click"); }
};

class Thrower final : public engine::Component, public engine::PointerEnterHandler {
  public:
    void OnPointerEnter() override {
        throw engine::MissingReference("missing Unit: the reference is none");
    }
};

// A fake world: screen columns map to objects, and x < 100 is covered by a UI button.
struct Fixture : ::testing::Test {
    engine::Runtime runtime{[] {
        engine::RuntimeOptions o;
        o.echoLog = false;
        return o;
    }()};
    engine::InputService* input = nullptr;
    std::vector<std::string> log;
    std::map<int, Ref<GameObject>> columns;  // x / 100 → object
    int uiDowns = 0, uiUps = 0;

    void SetUp() override {
        engine::InstallInput(runtime);
        input = runtime.FindService<engine::InputService>();
        // The four callbacks are, in order: whether the UI covers a point, a UI press, a UI
        // release, and the scene object at a point. They stand in for real controls and colliders,
        // and a test moves an object simply by changing columns.
        input->SetTargets({
            [](glm::vec2 p) { return p.x < 100.0f; },
            [this](glm::vec2) { ++uiDowns; },
            [this](glm::vec2) { ++uiUps; },
            [this](glm::vec2 p) {
                // The division drops the remainder, so x = 250 falls in column 2 and x = 350 in
                // column 3. A column without an entry gives an empty reference; the tests use 950
                // as such an empty place.
                const auto it = columns.find(static_cast<int>(p.x) / 100);
                return it == columns.end() ? Ref<GameObject>() : it->second;
            },
        });
    }

    // A negative column leaves the object out of the map, so the pointer can reach it only through
    // a child. The reference taken from the batch stays good after the move, because the object
    // itself lives on the heap.
    Ref<GameObject> Make(const std::string& name, int column, GameObject* parent = nullptr) {
        std::vector<std::unique_ptr<GameObject>> batch;
        batch.push_back(std::make_unique<GameObject>(name));
        GameObject& object = *batch.back();
        if (parent)
            object.transform().SetParent(&parent->transform(), false);
        runtime.world().Commit(std::move(batch), parent ? parent->sceneHandle() : 2);
        if (column >= 0)
            columns[column] = Ref<GameObject>(&object);
        return Ref<GameObject>(&object);
    }
    void Record(GameObject& object) { object.AddComponent<Recorder>().log = &log; }
};

TEST_F(Fixture, HoverPressReleaseAndLeaveArriveInOrder) {
    auto a = Make("A", 2);
    auto b = Make("B", 3);
    Record(*a);
    Record(*b);

    input->MovePointer({250, 10});
    runtime.Step();
    input->PressPointer();
    runtime.Step();
    // The flag holds from the Step that handles the press until the next Step, which is why the
    // second check comes one frame later.
    EXPECT_TRUE(input->pointerPressedThisFrame());
    runtime.Step();
    EXPECT_FALSE(input->pointerPressedThisFrame());
    // The move and the release are handled in one frame in the order they were made: A is left, B
    // is entered, and then B gets the release. No click follows, since the press was on A.
    input->MovePointer({350, 10});
    input->ReleasePointer();  // released over B: B hears it, not A where the press began
    runtime.Step();
    input->MovePointer({950, 10});
    runtime.Step();

    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:down", "A:exit", "B:enter", "B:up",
                                             "B:exit"}));
}

// A click is a press and a release over one object with the pointer never off it between.
TEST_F(Fixture, AClickNeedsPressAndReleaseOverTheSameObjectWithoutLeavingIt) {
    auto a = Make("A", 2);
    auto b = Make("B", 3);
    Record(*a);
    Record(*b);
    // Gives each move a frame of its own, so its enter and exit lines come before whatever the
    // gesture does next.
    const auto at = [&](float x) {
        input->MovePointer({x, 10});
        runtime.Step();
    };
    const struct {
        const char* name;
        std::function<void()> gesture;
        std::vector<std::string> heard;
    } cases[] = {
        {"pressed and released over A in one frame",
         [&] {
             // Both halves of the click wait for the same Step, which must deliver down, up and
             // click without losing one.
             at(250);
             input->PressPointer();
             input->ReleasePointer();
             runtime.Step();
         },
         {"A:enter", "A:down", "A:up", "A:click"}},
        {"pressed and released over A in two frames",
         [&] {
             at(250);
             input->PressPointer();
             runtime.Step();
             input->ReleasePointer();
             runtime.Step();
         },
         {"A:enter", "A:down", "A:up", "A:click"}},
        {"pressed over A, dragged over B and back",
         [&] {
             // Coming back to A does not mend the gesture: A hears the release but gets no click,
             // because the pointer was off it in between.
             at(250);
             input->PressPointer();
             runtime.Step();
             at(350);
             at(250);
             input->ReleasePointer();
             runtime.Step();
         },
         {"A:enter", "A:down", "A:exit", "B:enter", "B:exit", "A:enter", "A:up"}},
        {"pressed over nothing, released over A",
         [&] {
             at(950);
             input->PressPointer();
             runtime.Step();
             at(250);
             input->ReleasePointer();
             runtime.Step();
         },
         {"A:enter", "A:up"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the objects and the input, so the pointer is first parked over nothing.
        // Any exit left from the last case is logged by that frame and then cleared, and each
        // gesture starts clean.
        at(950);
        log.clear();
        c.gesture();
        EXPECT_EQ(log, c.heard);
    }
}

// An object destroyed by a press keeps its collider until the frame ends, but a second press
// in that frame does not reach it.
TEST_F(Fixture, AnObjectDestroyedThisFrameHearsNothingMore) {
    auto a = Make("A", 2);
    Record(*a);
    a->GetComponent<Recorder>()->destroyOnDown = true;
    input->MovePointer({250, 10});
    // Two full clicks wait for one frame. The first press destroys A, so its own release and the
    // whole second click go unheard, and the log ends at A:down.
    for (int i = 0; i < 2; ++i) {
        input->PressPointer();
        input->ReleasePointer();
    }
    runtime.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:down"}));
}

TEST_F(Fixture, AUiControlInFrontTakesThePressAndHidesTheScene) {
    auto a = Make("A", 0);  // under the UI strip
    Record(*a);
    // At x = 50 the point is both under the UI strip and in column 0, where A sits. The UI wins,
    // and A does not even get an enter.
    input->MovePointer({50, 10});
    input->PressPointer();
    input->ReleasePointer();
    runtime.Step();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(uiDowns, 1);
    EXPECT_EQ(uiUps, 1);
}

TEST_F(Fixture, EventsBubbleToTheNearestListeningParentAndSkipDisabledHandlers) {
    // Body is in no column, so only a hit on its child Collider, which has no handlers of its own,
    // can bring it an event.
    auto body = Make("Body", -1);
    Record(*body);
    auto collider = Make("Collider", 4, body.Get());
    input->MovePointer({450, 0});
    runtime.Step();
    EXPECT_EQ(log, std::vector<std::string>{"Body:enter"});

    auto other = Make("Other", 5);
    Record(*other);
    // The pointer goes from Collider to an object whose handler is switched off: Body must still
    // be left, while Other stays silent.
    other->GetComponent<Recorder>()->SetEnabled(false);
    input->MovePointer({550, 0});
    runtime.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Body:enter", "Body:exit"}));
}

// The pointer is placed once and then keeps still. The object under it is looked up afresh in each
// frame, so taking A out of its column is enough to send the exit.
TEST_F(Fixture, ObjectsThatMoveOrDieUnderAStillPointerAreLeft) {
    auto a = Make("A", 1);
    Record(*a);
    input->MovePointer({150, 0});
    runtime.Step();
    columns.erase(1);  // it moved away
    runtime.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:exit"}));

    auto b = Make("B", 1);
    Record(*b);
    runtime.Step();
    runtime.world().Destroy(*b);
    runtime.Step();  // gone at the end of that frame
    // The entry is removed only after the frame in which B was destroyed, so the next frame sees
    // the pointer leave an object that is already gone, and no exit may be sent to it.
    columns.erase(1);
    runtime.Step();
    EXPECT_EQ(log.back(), "B:enter");  // a destroyed object hears nothing more
}

TEST_F(Fixture, AFaultInAHandlerIsLoggedAndContained) {
    auto a = Make("A", 1);
    // Both components listen for the same enter. The exception from this one must become a single
    // error line and must not keep the event from the Recorder beside it.
    a->AddComponent<Thrower>();
    Record(*a);
    input->MovePointer({150, 0});
    runtime.Step();
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error, "missing Unit"), 1u);
    EXPECT_EQ(log, std::vector<std::string>{"A:enter"});
}

TEST_F(Fixture, KeysLastOneFrameAndALockedCursorSitsAtTheCentre) {
    input->PressKey(engine::Key::K);
    runtime.Step();
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::Key::K));
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::Key::L));
    runtime.Step();
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::Key::K));

    input->MovePointer({10, 20});
    runtime.Step();
    // The lock shows at once, without a frame: the position reads as (640, 360), and unlocking
    // brings back the last real one, (10, 20).
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    EXPECT_EQ(engine::Input::mousePosition(), glm::vec2(640, 360));
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    EXPECT_EQ(engine::Input::mousePosition(), glm::vec2(10, 20));
}

// A locked cursor is hidden from the world, which hears nothing, while the UI controls still
// get the real pointer.
TEST_F(Fixture, ALockedCursorLeavesTheWorldButStillReachesTheUi) {
    auto a = Make("A", 2);
    // The locked position x = 640 falls in column 6, so this object would hear an enter if the
    // world were asked about the centre.
    auto centre = Make("Centre", 6);  // under the screen centre
    Record(*a);
    Record(*centre);
    input->MovePointer({250, 10});
    runtime.Step();
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    // The pointer has not moved, yet locking alone makes A hear its exit.
    runtime.Step();
    input->PressPointer();
    input->ReleasePointer();
    runtime.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:exit"}));

    // The earlier press at x = 250 was off the UI and was not counted, but its release was. At x =
    // 50 both are, which makes one press and two releases.
    input->MovePointer({50, 10});
    input->PressPointer();
    input->ReleasePointer();
    runtime.Step();
    EXPECT_EQ(uiDowns, 1);
    EXPECT_EQ(uiUps, 2);  // the UI hears every release
    EXPECT_TRUE(input->pointerOverUi());
}

}  // namespace
