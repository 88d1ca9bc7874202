/*
 * Empties SDL's event queue once per Pump, turning keys, the left mouse button and one finger into
 * calls on the input service. Quit and fullscreen requests go back to the caller in the Result
 * instead, so they work without a service. Mouse and touch positions take separate paths to the
 * same bottom-left pixel coordinates. The finger in charge and the cursor state last applied are
 * remembered between calls.
 */
#include "engine/frontend/InputPump.h"

#include <SDL2/SDL.h>

namespace engine::frontend {

namespace {

std::optional<Key> KeyFor(SDL_Keycode code) {
    switch (code) {
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Escape;  // a phone's back button
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_k:
            return Key::K;
        case SDLK_l:
            return Key::L;
        default:
            return std::nullopt;
    }
}

glm::ivec2 DrawableSize(SDL_Window* window) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    return {width, height};
}

}  // namespace

// The half moves the point to the centre of its window unit before scaling. With an 800 by 600
// window on a 1600 by 1200 drawable both scales are 2, so the top-left point (0, 0) becomes (1,
// 1199). A window side of zero falls back to a scale of 1 rather than dividing by zero.
glm::vec2 WindowToScreen(glm::vec2 window, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    const float sx = windowSize.x > 0 ? static_cast<float>(drawableSize.x) / windowSize.x : 1.0f;
    const float sy = windowSize.y > 0 ? static_cast<float>(drawableSize.y) / windowSize.y : 1.0f;
    return {(window.x + 0.5f) * sx, static_cast<float>(drawableSize.y) - (window.y + 0.5f) * sy};
}

glm::vec2 InputPump::FromWindow(SDL_Window* window, float x, float y) const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return WindowToScreen({x, y}, {width, height}, DrawableSize(window));
}

// SDL gives touches as fractions of the window from its top-left, so the window's size is not
// needed: y = 0.25 on a drawable 1200 high becomes 900 from the bottom.
glm::vec2 InputPump::FromTouch(SDL_Window* window, float x, float y) const {
    const glm::ivec2 drawable = DrawableSize(window);
    return {x * static_cast<float>(drawable.x), (1.0f - y) * static_cast<float>(drawable.y)};
}

InputPump::Result InputPump::Pump(SDL_Window* window, InputService* input) {
    // One result gathers the whole queue: a flag set by one event stays set whatever follows it.
    Result result;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Handle(event, window, input, result);
    return result;
}

void InputPump::Handle(const SDL_Event& event, SDL_Window* window, InputService* input,
                       Result& result) {
    switch (event.type) {
        case SDL_QUIT:
            result.quit = true;
            return;
        case SDL_KEYDOWN: {
            // Holding a key down counts as one press, which also keeps a held F11 from asking for
            // the toggle over and over.
            if (event.key.repeat)
                return;
            const SDL_Keycode code = event.key.keysym.sym;
            // Tested before KeyFor, so that Alt+Return does not also reach the game as Return. The
            // keypad's Enter is not part of the shortcut and stays a plain Return.
            if (code == SDLK_F11 || (code == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT))) {
                result.toggleFullscreen = true;
                return;
            }
            if (const auto key = KeyFor(code); key && input)
                input->PressKey(*key);
            return;
        }
        default:
            break;
    }
    if (!input)
        return;
    switch (event.type) {
        // Touches also arrive as mouse events; those are skipped for the finger events.
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                input->MovePointer(FromWindow(window, static_cast<float>(event.motion.x),
                                              static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                // The pointer moves first, so the press lands where the button went down even if
                // no motion event came before it; the release below does the same.
                input->MovePointer(FromWindow(window, static_cast<float>(event.button.x),
                                              static_cast<float>(event.button.y)));
                input->PressPointer();
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                input->MovePointer(FromWindow(window, static_cast<float>(event.button.x),
                                              static_cast<float>(event.button.y)));
                input->ReleasePointer();
            }
            break;
        case SDL_FINGERDOWN:
            // The first finger down takes the pointer and keeps it until it lifts. Further fingers
            // are ignored meanwhile, as their ids do not match, so a second touch cannot make the
            // pointer jump or release it early.
            if (!finger_) {
                finger_ = static_cast<long long>(event.tfinger.fingerId);
                input->MovePointer(FromTouch(window, event.tfinger.x, event.tfinger.y));
                input->PressPointer();
            }
            break;
        case SDL_FINGERMOTION:
            if (finger_ && *finger_ == static_cast<long long>(event.tfinger.fingerId))
                input->MovePointer(FromTouch(window, event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (finger_ && *finger_ == static_cast<long long>(event.tfinger.fingerId)) {
                input->MovePointer(FromTouch(window, event.tfinger.x, event.tfinger.y));
                input->ReleasePointer();
                finger_.reset();
            }
            break;
        default:
            break;
    }
}

void InputPump::ApplyCursor(InputService* input) {
    if (!input)
        return;
    // A locked cursor is not grabbed: the mouse stays free, so the on-screen widgets can still
    // be reached during the enemy's turn; it shows again over them.
    const bool locked = input->lockState() == CursorLockMode::Locked;
    const bool visible = input->pointerOverUi() || (input->cursorVisible() && !locked);
    // The remembered state starts empty, which compares unequal to either value, so the first call
    // sets the cursor; later ones reach SDL only on a change.
    if (visible_ != visible) {
        visible_ = visible;
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
}

}  // namespace engine::frontend
