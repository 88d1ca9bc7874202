/*
 * Gives the web page that hosts the game a JSON snapshot of what is on show: scene, clock,
 * clickable controls, boxes, candies, offered items and what the pointer is over. ProbeRuntime
 * sets the runtime to read, and the exported function builds a fresh snapshot from it on each
 * call. The object under the pointer is looked up first, because the lists built afterwards
 * compare their entries with it and replace its plain name by a kind and an index.
 */
#include "app/WebProbe.h"

#include <emscripten.h>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Runtime.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillContainer.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"

namespace app {

namespace {

// Not owned. It has to be set back to null before the runtime goes away, or the next probe would
// read a dead object; while it is null the page gets an empty JSON object.
engine::Runtime* probed = nullptr;
constexpr float kRestingSpeed = 0.05f;  // a candy slower than this has come to rest

// A screen point as the page has it: CSS pixels from the canvas's top-left.
nlohmann::json PagePoint(engine::Runtime& runtime, glm::vec2 screen) {
    // Screen points count device pixels upwards from the bottom, the page counts CSS pixels
    // downwards from the top. With a ratio of 2 and a height of 1200, (400, 300) becomes (200,
    // 450).
    const double ratio = emscripten_get_device_pixel_ratio();
    return {screen.x / ratio, (static_cast<double>(runtime.screen().height) - screen.y) / ratio};
}

// What the pointer is over, as the test names it: a candy, box or offered item by its index in
// the probe's lists, else the object's name.
struct PointerOver {
    const engine::GameObject* object = nullptr;
    nlohmann::json named;
};

// Appends the projected point of one object, or nothing if it lies behind the camera. Indexes
// therefore count the entries of the JSON list, not those of the game's own: if the first of three
// boxes is behind the camera, the second gets index 0.
void AddWorldPoint(nlohmann::json& list, engine::Runtime& runtime, const engine::Camera& camera,
                   glm::vec3 world, const engine::GameObject& owner, const char* kind,
                   PointerOver& over) {
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    if (screen.z <= 0.0f)
        return;
    // Has to run before the push, while the list's size is still the index this entry will get.
    if (over.object == &owner)
        over.named = {{"kind", kind}, {"index", list.size()}};
    list.push_back(PagePoint(runtime, glm::vec2(screen)));
}

// The keys depend on what the scene holds: "state" and "animating" need a RoundManager,
// "candiesResting" a PillManager and a main camera, "pointer" the input service. The lists are
// written in any case, empty when there is nothing to show.
std::string Probe(engine::Runtime& runtime) {
    engine::World& world = runtime.world();
    nlohmann::json out;
    out["scene"] = world.activeSceneName();
    out["lang"] = runtime.settings().GetString("lang");
    out["frame"] = runtime.time().frameCount;
    out["clock"] = runtime.time().unscaledTime;  // seconds of frames: runs slower on a slow machine
    out["timeScale"] = runtime.time().timeScale;
    // A view on its way from one place to another: nothing on the table stays where it shows.
    const auto brain = world.FindObjectOfType<engine::CameraBrain>();
    out["cameraMoving"] = brain && brain->IsBlending();

    // With nothing under the pointer the name stays JSON null.
    PointerOver over;
    const auto* input = runtime.FindService<engine::InputService>();
    if (input) {
        over.object = input->objectUnderPointer().TryGet();
        if (over.object)
            over.named = {{"kind", "object"}, {"name", over.object->name()}};
    }

    nlohmann::json controls = nlohmann::json::array();
    for (const auto& button : world.FindObjectsOfType<engine::Button>()) {
        const auto widget = button->GetComponent<engine::Graphic>();
        // A control is listed only if it would take a click and has a drawn graphic, whose
        // rectangle supplies the point to press.
        if (!button->isClickable() || !widget || !widget->isDrawn())
            continue;
        const auto label = button->gameObject().GetComponentInChildren<engine::Text>();
        controls.push_back({{"name", button->gameObject().name()},
                            {"text", label ? label->text : std::string()},
                            {"at", PagePoint(runtime, widget->ScreenRect().center())}});
    }
    out["controls"] = controls;

    nlohmann::json boxes = nlohmann::json::array();
    nlohmann::json candies = nlohmann::json::array();
    const auto rounds = world.FindObjectOfType<RoundManager>();
    const auto pills = world.FindObjectOfType<PillManager>();
    const auto camera = engine::Camera::main();
    if (rounds) {
        // Sent as the enum's number, so reordering the states changes what the page reads.
        out["state"] = static_cast<int>(rounds->CurrentState());
        out["animating"] = rounds->AnimationPlaying();
    }
    if (pills && camera) {
        for (const auto& box : pills->CurrentPillContainers())
            if (box)
                AddWorldPoint(boxes, runtime, *camera, box->transform().position(),
                              box->gameObject(), "box", over);
        // Stays true on an empty table, so resting alone does not mean there are candies to take.
        bool resting = true;
        for (const auto& pill : pills->CurrentPills()) {
            if (!pill)
                continue;
            // One moving candy is enough to clear the flag. A candy without a body, or with a
            // kinematic one, counts as at rest even if something else moves it.
            if (const auto body = pill->RB();
                body && !body->isKinematic() && glm::length(body->velocity()) > kRestingSpeed)
                resting = false;
            AddWorldPoint(candies, runtime, *camera, pill->transform().position(),
                          pill->gameObject(), "candy", over);
        }
        out["candiesResting"] = resting;
    }
    nlohmann::json offers = nlohmann::json::array();
    const auto units = world.FindObjectOfType<UnitManager>();
    if (units && units->PlayerUnit() && camera) {
        for (const auto& option : units->PlayerUnit()->ItemOptions()) {
            if (!option)
                continue;
            // The centre of the item's box is the point given, since the origin of its transform
            // can lie away from it; an item without a box falls back to that origin.
            const auto collider = option->GetComponent<engine::BoxCollider>();
            AddWorldPoint(offers, runtime, *camera,
                          collider ? option->transform().TransformPoint(collider->center())
                                   : option->transform().position(),
                          option->gameObject(), "offer", over);
        }
    }
    out["offers"] = offers;
    out["boxes"] = boxes;
    out["candies"] = candies;
    if (input)
        out["pointer"] = {{"at", PagePoint(runtime, input->pointerPosition())},
                          {"overUi", input->pointerOverUi()},
                          {"over", over.named}};
    return out.dump();
}

}  // namespace

void ProbeRuntime(engine::Runtime* runtime) {
    probed = runtime;
}

}  // namespace app

// Called by the page: the probe as JSON text, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sugarduel_probe() {
    // Static so that the characters outlive the return; the pointer from a local string would
    // dangle. The next call overwrites them, so the page has to copy the text first.
    static std::string text;
    text = app::probed ? app::Probe(*app::probed) : std::string("{}");
    return text.c_str();
}
