/*
 * Looks for the object carrying a scene's component, takes the widget on that same object and
 * returns the centre of its screen rectangle, trying the title before the end screen.
 */
#include "app/ShellControls.h"

#include "engine/ui/Graphic.h"
#include "game/Scripts/EndScene.h"
#include "game/Scripts/TitleScene.h"

namespace app {

namespace {

// The control is the widget on the object that carries the component.
template <class T>
std::optional<glm::vec2> CentreOfControlWith(const engine::World& world) {
    const auto owner = world.FindObjectOfType<T>();
    if (!owner)
        return std::nullopt;
    const auto widget = owner->template GetComponent<engine::Graphic>();
    // A hidden widget counts as no control, so the search goes on.
    if (!widget || !widget->isDrawn())
        return std::nullopt;
    return widget->ScreenRect().center();
}

}  // namespace

std::optional<glm::vec2> ShellControlToPress(const engine::World& world) {
    if (auto start = CentreOfControlWith<TitleScene>(world))
        return start;
    return CentreOfControlWith<EndScene>(world);
}

}  // namespace app
