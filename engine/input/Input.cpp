/*
 * Queues pointer and key events as they arrive and replays them in order when the frame begins,
 * turning them into per-frame flags and handler calls on scene objects. Each press, each release
 * and the end of the batch repeat the hit test, where a UI control hides the scene behind it. The
 * outcome lives in the hovered object and the object the press began on, and a click needs both to
 * agree at the release. The static accessors at the end read the service of the current runtime
 * and fall back to neutral values without one.
 */
#include "engine/input/Input.h"

#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/input/PointerHandlers.h"

namespace engine {

namespace {

// Disabled handlers count here although Deliver skips them, so an object whose handlers are all
// disabled still stops the climb to its parents.
bool HasHandler(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (ComponentAs<PointerEnterHandler>(*c) || ComponentAs<PointerExitHandler>(*c) ||
            ComponentAs<PointerDownHandler>(*c) || ComponentAs<PointerUpHandler>(*c) ||
            ComponentAs<PointerClickHandler>(*c))
            return true;
    }
    return false;
}

// The object that hears the pointer for a hit on this one.
// An object destroyed this frame still has its collider until the frame ends, but hears
// nothing: a second press in the same frame must not open a box twice.
Ref<GameObject> Listener(const Ref<GameObject>& hit) {
    GameObject* object = hit.TryGet();
    if (!object || object->IsDestroyPending())
        return {};
    for (GameObject* o = object; o; o = o->parentObject()) {
        if (HasHandler(*o))
            return Ref<GameObject>(o);
    }
    // With no handler up the chain the hit itself is returned, so it still counts as hovered even
    // though no call will reach it.
    return hit;
}

template <class Handler, class Call>
void Deliver(const Ref<GameObject>& target, const char* what, Call call) {
    GameObject* object = target.TryGet();
    if (!object || object->IsDestroyPending())
        return;
    // Handlers may change the component list while it is walked. With three components at the
    // start, a fourth added by a handler is not called in this round, and the second test ends the
    // loop if the list shrinks.
    const std::size_t count = object->components().size();
    for (std::size_t i = 0; i < count && i < object->components().size(); ++i) {
        if (object->IsDestroyPending())
            return;
        Component& component = *object->components()[i];
        auto* handler = ComponentAs<Handler>(component);
        if (!handler || !component.enabled())
            continue;
        Guarded([&] { return component.Describe() + " " + what; }, [&] { call(*handler); });
    }
}

}  // namespace

void InputService::MovePointer(glm::vec2 screenPixels) {
    queued_.push_back({Event::Move, screenPixels});
}
void InputService::PressPointer() {
    queued_.push_back({Event::Press});
}
void InputService::ReleasePointer() {
    queued_.push_back({Event::Release});
}
void InputService::PressKey(Key key) {
    queued_.push_back({Event::KeyPress, {}, key});
}

// On an 800 by 600 screen a locked cursor reads (400, 300); the real position is kept and shows
// again after unlocking.
glm::vec2 InputService::pointerPosition() const {
    if (lockState_ == CursorLockMode::Locked)
        return glm::vec2(static_cast<float>(screen_.width) * 0.5f,
                         static_cast<float>(screen_.height) * 0.5f);
    return position_;
}

void InputService::BeforeUpdate() {
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    keysThisFrame_.clear();
    std::vector<Event> events;
    // Swapping the queue out first means input queued by a handler during the dispatch waits for
    // the next frame and cannot disturb the loop over this one.
    events.swap(queued_);
    Dispatch(events);
}

// Answers for any point without touching the hover state or calling handlers.
Ref<GameObject> InputService::ObjectUnder(glm::vec2 screenPixels) const {
    if (targets_.uiUnderPointer && targets_.uiUnderPointer(screenPixels))
        return {};
    if (lockState_ == CursorLockMode::Locked || !targets_.sceneObjectUnder)
        return {};
    return Listener(targets_.sceneObjectUnder(screenPixels));
}

void InputService::Hover(Ref<GameObject> target) {
    if (target == hovered_)
        return;
    const Ref<GameObject> previous = hovered_;
    // Stored before either handler runs, so code called from the exit handler already sees the new
    // target.
    hovered_ = target;
    pressedOn_ = {};  // leaving the object cancels the click that began over it
    Deliver<PointerExitHandler>(previous, "OnPointerExit",
                                [](PointerExitHandler& h) { h.OnPointerExit(); });
    Deliver<PointerEnterHandler>(target, "OnPointerEnter",
                                 [](PointerEnterHandler& h) { h.OnPointerEnter(); });
}

void InputService::Dispatch(const std::vector<Event>& events) {
    // The widgets always see the real pointer; a locked cursor only hides it from the world.
    const auto uiUnder = [this](glm::vec2 p) {
        return targets_.uiUnderPointer && targets_.uiUnderPointer(p);
    };
    const auto updateHover = [&] {
        overUi_ = uiUnder(position_);
        Ref<GameObject> target;
        if (!overUi_ && lockState_ != CursorLockMode::Locked && targets_.sceneObjectUnder)
            target = Listener(targets_.sceneObjectUnder(position_));
        Hover(target);
    };

    for (const Event& event : events) {
        switch (event.kind) {
            case Event::Move:
                // Moves are not hit-tested one by one: of two in a row only the last point counts,
                // and an object crossed in between hears nothing.
                position_ = event.position;
                break;
            case Event::KeyPress:
                // A key pressed twice before one frame reads as a single press.
                keysThisFrame_.insert(event.key);
                break;
            case Event::Press: {
                updateHover();
                held_ = true;
                pressedThisFrame_ = true;
                if (overUi_) {
                    if (targets_.uiPointerDown)
                        targets_.uiPointerDown(position_);
                } else {
                    pressedOn_ = hovered_;
                    Deliver<PointerDownHandler>(hovered_, "OnPointerDown",
                                                [](PointerDownHandler& h) { h.OnPointerDown(); });
                }
                break;
            }
            case Event::Release: {
                updateHover();
                held_ = false;
                // A press and release queued together leave both frame flags true but the held
                // state false, so a quick tap shows only in the flags.
                releasedThisFrame_ = true;
                // The UI hears every release, so a button pressed and released elsewhere lets go.
                if (targets_.uiPointerUp)
                    targets_.uiPointerUp(position_);
                // Read after the hover update, which has already emptied it if the pointer is now
                // over something else.
                const Ref<GameObject> clicked = pressedOn_;
                pressedOn_ = {};
                if (!overUi_) {
                    // The release goes to whatever is under the pointer now, wherever the press
                    // began.
                    Deliver<PointerUpHandler>(hovered_, "OnPointerUp",
                                              [](PointerUpHandler& h) { h.OnPointerUp(); });
                    if (clicked && clicked == hovered_)
                        Deliver<PointerClickHandler>(
                            clicked, "OnPointerClick",
                            [](PointerClickHandler& h) { h.OnPointerClick(); });
                }
                break;
            }
        }
    }
    // Objects move under a still pointer too.
    updateHover();
}

namespace {
// Logs an error at each call that finds no service; callers must handle the null.
InputService* CurrentInput() {
    Runtime* runtime = Runtime::TryCurrent();
    InputService* input = runtime ? runtime->FindService<InputService>() : nullptr;
    if (!input)
        Log::Error("input is not installed in this runtime");
    return input;
}
}  // namespace

glm::vec2 Input::mousePosition() {
    auto* s = CurrentInput();
    return s ? s->pointerPosition() : glm::vec2(0.0f);
}
bool Input::GetMouseButtonDown() {
    auto* s = CurrentInput();
    return s && s->pointerPressedThisFrame();
}
bool Input::GetMouseButtonUp() {
    auto* s = CurrentInput();
    return s && s->pointerReleasedThisFrame();
}
bool Input::GetMouseButton() {
    auto* s = CurrentInput();
    return s && s->pointerHeld();
}
bool Input::GetKeyDown(Key key) {
    auto* s = CurrentInput();
    return s && s->GetKeyDown(key);
}

CursorLockMode Cursor::lockState() {
    auto* s = CurrentInput();
    return s ? s->lockState() : CursorLockMode::None;
}
// Reported positions change at once, but the hovered object stays until the next hit test.
void Cursor::SetLockState(CursorLockMode mode) {
    if (auto* s = CurrentInput())
        s->SetLockState(mode);
}
bool Cursor::visible() {
    auto* s = CurrentInput();
    return s ? s->cursorVisible() : true;
}
void Cursor::SetVisible(bool visible) {
    if (auto* s = CurrentInput())
        s->SetCursorVisible(visible);
}

}  // namespace engine
