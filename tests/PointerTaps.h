#pragma once
// The UI driven as a player drives it: a control found by its path under a root canvas, and
// the pointer pressed and released over the middle of its picture.
#include <string>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"

namespace testsupport {

inline engine::GameObject* FindControl(engine::Runtime& runtime, const char* root,
                                       const std::string& path) {
    engine::GameObject* top = runtime.world().FindRoot(root);
    engine::Transform* found = top ? top->transform().Find(path) : nullptr;
    return found ? &found->gameObject() : nullptr;
}

// Moves the pointer over the control, presses and releases it there; the UI hears it in the
// next frame. False, with nothing pressed, when the control or its picture is not there.
inline bool TapControl(engine::Runtime& runtime, const char* root, const std::string& path) {
    engine::GameObject* control = FindControl(runtime, root, path);
    const auto image =
        control ? control->GetComponent<engine::Image>() : engine::Ref<engine::Image>();
    if (!image)
        return false;
    auto& input = *runtime.FindService<engine::InputService>();
    input.MovePointer(image->ScreenRect().center());
    input.PressPointer();
    input.ReleasePointer();
    return true;
}

}  // namespace testsupport
