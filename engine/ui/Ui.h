#pragma once
// The UI as a whole: which widgets are drawn, in which order, and which one the pointer is on.
//
// Draw order, bottom first: shown canvases by sortingOrder (ties: the order of their objects in
// the world), and inside a canvas its hierarchy depth first, a parent before its children and
// earlier siblings before later ones. So later siblings and children draw on top. Disabled
// widgets, inactive objects and everything under a disabled canvas are left out.
//
// For the input dispatcher (screen pixels, origin bottom-left):
//   Ui::IsPointerOver(p)  a raycast-target widget is under p: the UI takes the event there
//   Ui::PointerDown(p)    the pointer was pressed at p; true when the UI took it
//   Ui::PointerUp(p)      the pointer was released at p; true when the UI took it. Call it on
//                         every release, over the UI or not, so a press that ends elsewhere
//                         lets go. A release over the same button that was pressed, while
//                         it is interactable, clicks it (onClick runs once).
// Wired to the input service, its Targets are:
//   uiUnderPointer = Ui::IsPointerOver
//   uiPointerDown  = [](glm::vec2 p) { Ui::PointerDown(p); }
//   uiPointerUp    = [](glm::vec2 p) { Ui::PointerUp(p); }
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

class UiService final : public Service {
  public:
    UiService(const World& world, const ScreenState& screen) : world_(world), screen_(screen) {}

    // Outermost canvases that are shown, bottom first.
    std::vector<Ref<Canvas>> ShownCanvases() const;
    // Every drawn widget, bottom first.
    std::vector<Ref<Graphic>> DrawnGraphics() const;
    // The topmost drawn raycast-target widget whose rectangle holds the point, or none.
    Ref<Graphic> HitTest(glm::vec2 screenPoint) const;
    // The enabled button that hears the pointer on a widget: on its object or the nearest parent.
    static Ref<Button> ButtonFor(const Ref<Graphic>& widget);

    bool IsPointerOver(glm::vec2 screenPoint) const {
        return static_cast<bool>(HitTest(screenPoint));
    }
    bool PointerDown(glm::vec2 screenPoint);
    bool PointerUp(glm::vec2 screenPoint);
    // The button under the last press, until the release.
    Ref<Button> pressedButton() const { return pressed_; }

  private:
    // The drawn widgets and the last hit test, kept until the world or the screen changes.
    const std::vector<Ref<Graphic>>& Drawn() const;

    const World& world_;
    const ScreenState& screen_;
    Ref<Button> pressed_;
    mutable std::vector<Ref<Graphic>> drawn_;
    mutable std::optional<std::uint64_t> drawnRevision_;
    struct LastHit {
        std::uint64_t revision = 0;
        int screenWidth = 0, screenHeight = 0;
        glm::vec2 point{0.0f};
        Ref<Graphic> graphic;
    };
    mutable std::optional<LastHit> lastHit_;
};

// The current runtime's UI, for game code and the input dispatcher.
struct Ui {
    static Ref<Graphic> HitTest(glm::vec2 screenPoint);
    static bool IsPointerOver(glm::vec2 screenPoint);
    static bool PointerDown(glm::vec2 screenPoint);
    static bool PointerUp(glm::vec2 screenPoint);
    static std::vector<Ref<Graphic>> DrawnGraphics();
};

}  // namespace engine
