#pragma once
// The pointer and the keyboard. Touch and mouse are one pointer. Whatever feeds input (the
// desktop front-end, a test, a bot) queues it between frames; it takes effect at the start of
// the next frame, before the frame updates, and "this frame" flags last for that one frame.
#include <functional>
#include <set>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace engine {

enum class Key { Backspace, Delete, Escape, Return, Space, K, L };

enum class CursorLockMode { None, Locked };

class InputService final : public Service {
  public:
    explicit InputService(const ScreenState& screen) : screen_(screen) {}

    // Feeding input.
    void MovePointer(glm::vec2 screenPixels);
    void PressPointer();
    void ReleasePointer();
    void PressKey(Key key);

    // Reading it, for game code.
    // The screen centre while the cursor is locked: a locked cursor is hidden from the world
    // (no hover or pick of scene objects) but the UI widgets still get the real pointer.
    glm::vec2 pointerPosition() const;
    // Whether the real pointer was over a UI control at this frame's dispatch.
    bool pointerOverUi() const { return overUi_; }
    bool pointerHeld() const { return held_; }
    bool pointerPressedThisFrame() const { return pressedThisFrame_; }
    bool pointerReleasedThisFrame() const { return releasedThisFrame_; }
    bool GetKeyDown(Key key) const { return keysThisFrame_.count(key) > 0; }

    CursorLockMode lockState() const { return lockState_; }
    void SetLockState(CursorLockMode mode) { lockState_ = mode; }
    bool cursorVisible() const { return cursorVisible_; }
    void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

    // What lies under a screen point. The UI is asked first; a UI control under the pointer
    // takes the event instead of the scene behind it.
    struct Targets {
        std::function<bool(glm::vec2)> uiUnderPointer;  // a UI control is under this point
        std::function<void(glm::vec2)> uiPointerDown;
        std::function<void(glm::vec2)> uiPointerUp;
        std::function<Ref<GameObject>(glm::vec2)> sceneObjectUnder;  // the collider's object
    };
    void SetTargets(Targets targets) { targets_ = std::move(targets); }

    // The scene object under the pointer as of this frame's dispatch.
    Ref<GameObject> objectUnderPointer() const { return hovered_; }
    // The scene object a press at this screen point would reach now: none where a UI control
    // takes it or while the cursor is locked. What a player sees there, when colliders fit.
    Ref<GameObject> ObjectUnder(glm::vec2 screenPixels) const;

    void BeforeUpdate() override;

  private:
    struct Event {
        enum Kind { Move, Press, Release, KeyPress } kind;
        glm::vec2 position{0.0f};
        Key key = Key::Space;
    };
    void Dispatch(const std::vector<Event>& events);
    void Hover(Ref<GameObject> target);

    const ScreenState& screen_;
    std::vector<Event> queued_;
    glm::vec2 position_{0.0f};
    bool held_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    std::set<Key> keysThisFrame_;
    CursorLockMode lockState_ = CursorLockMode::None;
    bool cursorVisible_ = true;
    Targets targets_;
    Ref<GameObject> hovered_;
    Ref<GameObject> pressedOn_;  // where the held press began, until the pointer leaves it
    bool overUi_ = false;
};

// The current runtime's input, for game code.
struct Input {
    static glm::vec2 mousePosition();
    static bool GetMouseButtonDown();
    static bool GetMouseButtonUp();
    static bool GetMouseButton();
    static bool GetKeyDown(Key key);
};

struct Cursor {
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
    static bool visible();
    static void SetVisible(bool visible);
};

}  // namespace engine
