/*
 * Decides what is drawn and routes the pointer to buttons. Shown root canvases are sorted and
 * walked depth first into one bottom-to-top list, which HitTest searches from the end. That list
 * and the last hit are reused while the world's structure revision stands still, so a change that
 * affects layout or visibility must move the revision. PointerDown remembers a button and
 * PointerUp clicks it if the release finds the same one. The static Ui functions forward to the
 * current runtime's service.
 */
#include "engine/ui/Ui.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/ui/UIRect.h"

namespace engine {

namespace {

// Appends a subtree in draw order. Returning early drops the object together with all its
// descendants; isRoot skips the canvas test, which ShownCanvases has already made for the starting
// object.
void CollectDrawn(const GameObject& object, std::vector<Ref<Graphic>>& drawn, bool isRoot) {
    if (!object.activeSelf() || object.IsDestroyPending())
        return;
    if (!isRoot) {
        if (auto canvas = object.GetComponent<Canvas>(); canvas && !canvas->enabled())
            return;
    }
    for (const auto& component : object.components()) {
        auto* graphic = ComponentAs<Graphic>(*component);
        if (graphic && graphic->enabled())
            drawn.emplace_back(graphic);
    }
    for (std::size_t i = 0; i < object.childCount(); ++i)
        CollectDrawn(object.child(i), drawn, false);
}

}  // namespace

std::vector<Ref<Canvas>> UiService::ShownCanvases() const {
    std::vector<Ref<Canvas>> shown;
    for (auto& canvas : world_.FindObjectsOfType<Canvas>()) {
        // Nested canvases are left out because the walk from their root collects their widgets;
        // listing them too would add those widgets twice.
        if (canvas->isRoot() && canvas->isShown())
            shown.push_back(canvas);
    }
    // A stable sort keeps canvases of equal order in the sequence the world returned them.
    std::stable_sort(shown.begin(), shown.end(), [](const Ref<Canvas>& a, const Ref<Canvas>& b) {
        return a->sortingOrder() < b->sortingOrder();
    });
    return shown;
}

const std::vector<Ref<Graphic>>& UiService::Drawn() const {
    // The revision is empty before the first call, which compares unequal and forces the first
    // build.
    if (drawnRevision_ != world_.structureRevision()) {
        drawn_.clear();
        for (const auto& canvas : ShownCanvases())
            CollectDrawn(canvas->gameObject(), drawn_, true);
        drawnRevision_ = world_.structureRevision();
    }
    return drawn_;
}

std::vector<Ref<Graphic>> UiService::DrawnGraphics() const {
    return Drawn();
}

Ref<Graphic> UiService::HitTest(glm::vec2 screenPoint) const {
    // The pointer mostly rests over a UI that stands still: the answer stays.
    if (lastHit_ && lastHit_->revision == world_.structureRevision() &&
        lastHit_->screenWidth == screen_.width && lastHit_->screenHeight == screen_.height &&
        lastHit_->point == screenPoint)
        return lastHit_->graphic;
    Ref<Graphic> found;
    const auto& drawn = Drawn();
    // The list runs bottom to top, so the first match from the end is the topmost. Widgets that
    // are not raycast targets let the pointer through to those below.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        const Graphic& graphic = **it;
        if (graphic.raycastTarget() &&
            ScreenRectOf(graphic.gameObject(), screen_).Contains(screenPoint)) {
            found = *it;
            break;
        }
    }
    // A miss is remembered as well, with an empty graphic, so resting over empty space also skips
    // the search.
    lastHit_ =
        LastHit{world_.structureRevision(), screen_.width, screen_.height, screenPoint, found};
    return found;
}

// Climbing lets a label or icon inside a button pass the pointer on to it. A disabled button is
// skipped and the search goes on upwards.
Ref<Button> UiService::ButtonFor(const Ref<Graphic>& widget) {
    const Graphic* graphic = widget.TryGet();
    for (const GameObject* o = graphic ? &graphic->gameObject() : nullptr; o;
         o = o->parentObject()) {
        for (auto& button : o->GetComponents<Button>()) {
            if (button->enabled())
                return button;
        }
    }
    return {};
}

bool UiService::PointerDown(glm::vec2 screenPoint) {
    const auto hit = HitTest(screenPoint);
    // Overwritten on every press, so pressing outside any button clears an earlier one.
    pressed_ = ButtonFor(hit);
    return static_cast<bool>(hit);
}

bool UiService::PointerUp(glm::vec2 screenPoint) {
    const auto hit = HitTest(screenPoint);
    // Copied and cleared before the click, so listeners run by Click() already see no pressed
    // button.
    const Ref<Button> pressed = pressed_;
    pressed_ = nullptr;
    // The first test matters: with no button pressed and none under the release, the two empty
    // references could match.
    if (pressed && pressed == ButtonFor(hit))
        pressed->Click();
    return static_cast<bool>(hit);
}

namespace {
// Logs an error and returns null when there is no runtime or no UI service; the functions below
// then answer false or empty.
UiService* CurrentUi() {
    Runtime* runtime = Runtime::TryCurrent();
    UiService* ui = runtime ? runtime->FindService<UiService>() : nullptr;
    if (!ui)
        Log::Error("the UI is not installed in this runtime");
    return ui;
}
}  // namespace

Ref<Graphic> Ui::HitTest(glm::vec2 screenPoint) {
    auto* ui = CurrentUi();
    return ui ? ui->HitTest(screenPoint) : Ref<Graphic>();
}
bool Ui::IsPointerOver(glm::vec2 screenPoint) {
    auto* ui = CurrentUi();
    return ui && ui->IsPointerOver(screenPoint);
}
bool Ui::PointerDown(glm::vec2 screenPoint) {
    auto* ui = CurrentUi();
    return ui && ui->PointerDown(screenPoint);
}
bool Ui::PointerUp(glm::vec2 screenPoint) {
    auto* ui = CurrentUi();
    return ui && ui->PointerUp(screenPoint);
}
std::vector<Ref<Graphic>> Ui::DrawnGraphics() {
    auto* ui = CurrentUi();
    return ui ? ui->DrawnGraphics() : std::vector<Ref<Graphic>>();
}

}  // namespace engine
