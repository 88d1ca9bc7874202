// A button clicks when the pointer is pressed and released over it while it is interactable.
#include <functional>

#include "engine/input/Input.h"
#include "engine/input/InstallInput.h"
#include "tests/ui/UiTestScene.h"

namespace {

// Play (100,100 200x80) with a Caption text over it, Quit (400,100 200x80); nothing elsewhere.
class ButtonScene : public uitest::UiWorld {
  public:
    // Each Button sits on the same object as its image, while the caption is a child of Play that
    // covers it, so a hit on the text has to find its way up to the button. The listeners capture
    // this, so a scene must not be copied or moved.
    ButtonScene() {
        engine::GameObject& hud = MakeCanvas("HUD");
        engine::Image& playImage = MakeImage("Play", hud, {{100, 100}, {200, 80}});
        play = &playImage.gameObject().AddComponent<engine::Button>();
        MakeBox("Caption", playImage.gameObject(), {{0, 0}, {200, 80}})
            .AddComponent<engine::Text>()
            .text = "开始";
        quit = &MakeImage("Quit", hud, {{400, 100}, {200, 80}})
                    .gameObject()
                    .AddComponent<engine::Button>();
        play->onClick.AddListener([this] { ++playClicks; });
        quit->onClick.AddListener([this] { ++quitClicks; });
    }
    engine::Button* play = nullptr;
    engine::Button* quit = nullptr;
    int playClicks = 0;
    int quitClicks = 0;
};

const glm::vec2 kOnPlay{150, 120};
const glm::vec2 kOnCaption{290, 170};
const glm::vec2 kOnQuit{450, 120};
const glm::vec2 kNowhere{900, 600};

TEST(UiButtonClick, PressAndReleaseOverTheSameInteractableButton) {
    const auto none = [](ButtonScene&) {};
    // before runs ahead of the press, between while it is held. The Taken flags are what
    // PointerDown and PointerUp return: whether the UI took the pointer, which is not the same as
    // a click. A button that is not interactable still takes both, but one hidden while held
    // leaves nothing under the release.
    const struct {
        const char* name;
        glm::vec2 down, up;
        std::function<void(ButtonScene&)> before, between;
        int playClicks, quitClicks;
        bool downTaken, upTaken;
    } cases[] = {
        {"over the button", kOnPlay, kOnPlay, none, none, 1, 0, true, true},
        {"over the button's caption", kOnCaption, kOnCaption, none, none, 1, 0, true, true},
        {"released elsewhere", kOnPlay, kNowhere, none, none, 0, 0, true, false},
        {"pressed elsewhere", kNowhere, kOnPlay, none, none, 0, 0, false, true},
        {"pressed on one button, released on another", kOnPlay, kOnQuit, none, none, 0, 0, true,
         true},
        {"not interactable", kOnPlay, kOnPlay, [](ButtonScene& s) { s.play->interactable = false; },
         none, 0, 0, true, true},
        {"made not interactable while held", kOnPlay, kOnPlay, none,
         [](ButtonScene& s) { s.play->interactable = false; }, 0, 0, true, true},
        {"button component disabled", kOnPlay, kOnPlay,
         [](ButtonScene& s) { s.play->SetEnabled(false); }, none, 0, 0, true, true},
        {"hidden while held", kOnPlay, kOnPlay, none,
         [](ButtonScene& s) { s.play->gameObject().SetActive(false); }, 0, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps one case's changes and click counts out of the next.
        ButtonScene scene;
        c.before(scene);
        EXPECT_EQ(engine::Ui::PointerDown(c.down), c.downTaken);
        c.between(scene);
        EXPECT_EQ(engine::Ui::PointerUp(c.up), c.upTaken);
        EXPECT_EQ(scene.playClicks, c.playClicks);
        EXPECT_EQ(scene.quitClicks, c.quitClicks);
        // A release ends the press: another release over the button clicks nothing.
        engine::Ui::PointerUp(c.up);
        EXPECT_EQ(scene.playClicks, c.playClicks);
    }
}

// Click reports whether the button acted, so the refused call returns false and the count stays at
// 1.
TEST(UiButtonClick, ClickFromCodeActsOnlyOnAnInteractableButton) {
    ButtonScene scene;
    EXPECT_TRUE(scene.play->Click());
    scene.play->interactable = false;
    EXPECT_FALSE(scene.play->Click());
    EXPECT_EQ(scene.playClicks, 1);
}

TEST(UiButtonClick, ThePointerOfTheInputServiceClicksThroughTheUi) {
    ButtonScene scene;
    engine::InstallInput(scene.runtime);
    auto& input = *scene.runtime.FindService<engine::InputService>();
    // The service reaches the UI through these functions. The two middle lambdas drop the bool
    // that PointerDown and PointerUp return, and the last one answers every point with no object.
    input.SetTargets({engine::Ui::IsPointerOver, [](glm::vec2 p) { engine::Ui::PointerDown(p); },
                      [](glm::vec2 p) { engine::Ui::PointerUp(p); },
                      [](glm::vec2) { return engine::Ref<engine::GameObject>(); }});
    input.MovePointer(kOnPlay);
    input.PressPointer();
    // The press and the release get a step each: after the first the button is only held, so no
    // click may be counted yet.
    scene.runtime.Step();
    EXPECT_EQ(scene.playClicks, 0);
    input.ReleasePointer();
    scene.runtime.Step();
    EXPECT_EQ(scene.playClicks, 1);
}

}  // namespace
