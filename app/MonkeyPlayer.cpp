/*
 * Plays at random by queueing short pointer and key gestures and sending each step when its time
 * comes. Once the queue is empty and the idle time is over, Plan draws a gesture, and PickPoint
 * chooses where it goes by a weighted draw over what is on the screen. AfterLateUpdate then hands
 * the due steps to the input service. All chance comes from one seeded generator, so the number
 * and order of the draws are part of a run's repeatability: one draw more or less changes
 * everything after it for the same seed.
 */
#include "app/MonkeyPlayer.h"

#include <optional>
#include <string_view>
#include <vector>

#include "app/ShellControls.h"
#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillContainer.h"
#include "game/Scripts/PillManager.h"
#include "game/ui/HowToPlayPanel.h"
#include "game/ui/SettingSwitch.h"
#include "game/ui/VelUIMgr.h"
#include "game/ui/VolumeControl.h"

namespace app {

namespace {

// A nominal frame for spacing the steps; a step goes out in the first real frame at or after its
// time.
constexpr double kFrame = 1.0 / 60.0;
constexpr float kJitter = 6.0f;  // pixels: a finger is not a mouse

// The weight belongs to the pool as a whole, however many points it holds, so ten candies are no
// likelier together than one. A pool without points takes no part in the draw.
struct Pool {
    float weight = 0.0f;
    std::vector<glm::vec2> points;
};

// Nothing without a main camera, and nothing for a point behind it or outside its picture; the
// edges still count as inside.
std::optional<glm::vec2> OnScreen(glm::vec3 world) {
    const auto camera = engine::Camera::main();
    if (!camera)
        return std::nullopt;
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    if (screen.z <= 0.0f || screen.x < 0.0f || screen.y < 0.0f ||
        screen.x > static_cast<float>(camera->pixelWidth()) ||
        screen.y > static_cast<float>(camera->pixelHeight()))
        return std::nullopt;
    return glm::vec2(screen);
}

// Missing and undrawn buttons are passed over, so callers can hand in whatever they looked up
// without a test.
void AddWidget(Pool& pool, const engine::Ref<engine::Button>& button) {
    if (!button)
        return;
    const auto widget = button->GetComponent<engine::Graphic>();
    if (widget && widget->isDrawn())
        pool.points.push_back(widget->ScreenRect().center());
}

// A button by its path under a root object of the loaded scenes.
engine::Ref<engine::Button> ButtonAt(const engine::World& world, std::string_view root,
                                     std::string_view path) {
    // A missing root or path gives an empty reference, so asking for a button of a scene that is
    // not loaded does no harm.
    const engine::GameObject* object = world.FindRoot(root);
    const engine::Transform* found = object ? object->transform().Find(path) : nullptr;
    return found ? found->gameObject().GetComponent<engine::Button>()
                 : engine::Ref<engine::Button>();
}

}  // namespace

glm::vec2 MonkeyPlayer::RandomPoint() {
    const auto& screen = runtime_.screen();
    // Braces fix the order of the two draws, x before y; between function arguments it would be
    // open.
    return {random_.Range(0.0f, static_cast<float>(screen.width)),
            random_.Range(0.0f, static_cast<float>(screen.height))};
}

glm::vec2 MonkeyPlayer::PickPoint() {
    auto& world = runtime_.world();
    std::vector<Pool> pools;
    const auto hud = world.FindObjectOfType<VelUIMgr>();
    Pool howToClose{30.0f, {}};
    // An open page is looked for first because it covers the rest, and the other pools are not
    // even gathered then. Its close button gets 30 of 31 draws.
    for (const auto& page : world.FindObjectsOfType<HowToPlayPanel>()) {
        if (page->IsOpen())
            AddWidget(howToClose, page->CloseButton());
    }
    if (!howToClose.points.empty()) {
        // The how-to-play page over everything: mostly closed again.
        pools = {howToClose, Pool{1.0f, {RandomPoint()}}};
    } else if (hud && hud->settingPanel && hud->settingPanel->activeInHierarchy()) {
        // Paused: mostly back to the game, now and then back to the title, and the settings.
        Pool back{30.0f, {}}, leave{1.0f, {}}, settings{6.0f, {}};
        AddWidget(back, hud->backGameBtn);
        AddWidget(leave, hud->backMainbtn);
        for (const auto& volume : world.FindObjectsOfType<VolumeControl>()) {
            AddWidget(settings, volume->Minus());
            AddWidget(settings, volume->Plus());
        }
        for (const auto& toggle : world.FindObjectsOfType<SettingSwitch>())
            AddWidget(settings, toggle->Button());
        AddWidget(settings, ButtonAt(world, "HUD", "SettingPanel/HowToBtn"));
        // With every pool filled the weights add up to 38, so the title is chosen about once in 38
        // draws.
        pools = {back, leave, settings, Pool{1.0f, {RandomPoint()}}};
    } else {
        Pool shell{10.0f, {}}, shellMore{3.0f, {}};
        if (const auto control = ShellControlToPress(world))
            shell.points.push_back(*control);
        // The title's how-to-play and the end screen's play again.
        AddWidget(shellMore, ButtonAt(world, "Canvas", "HowToBtn"));
        AddWidget(shellMore, ButtonAt(world, "Canvas", "PlayAgainBtn"));
        Pool candies{8.0f, {}}, boxes{8.0f, {}}, items{8.0f, {}}, reward{2.0f, {}},
            settings{0.5f, {}};
        if (const auto pills = world.FindObjectOfType<PillManager>()) {
            // A slot of either list may be empty, hence the test before each position is read.
            for (const auto& pill : pills->CurrentPills()) {
                if (const auto at = pill ? OnScreen(pill->transform().position()) : std::nullopt)
                    candies.points.push_back(*at);
            }
            for (const auto& box : pills->CurrentPillContainers()) {
                if (const auto at = box ? OnScreen(box->transform().position()) : std::nullopt)
                    boxes.points.push_back(*at);
            }
        }
        for (const auto& item : world.FindObjectsOfType<Item>()) {
            // The collider's centre is given in the item's own space, so it goes through the
            // transform; the item's origin may lie off the part that can be hit.
            const auto collider = item->GetComponent<engine::BoxCollider>();
            const glm::vec3 middle = collider ? item->transform().TransformPoint(collider->center())
                                              : item->transform().position();
            if (const auto at = OnScreen(middle))
                items.points.push_back(*at);
        }
        if (hud) {
            AddWidget(reward, hud->rewardBtn);
            AddWidget(settings, hud->settingbtn);
        }
        pools = {shell, shellMore, candies,  boxes,
                 items, reward,    settings, Pool{3.0f, {RandomPoint()}}};
    }

    float total = 0.0f;
    for (const auto& pool : pools)
        total += pool.points.empty() ? 0.0f : pool.weight;
    // Walks the filled pools, taking off each weight passed. With weights 10, 8 and 3 the total is
    // 21: a pick of 15 is over 10, leaves 5, and lands in the pool of 8.
    float pick = random_.Range(0.0f, total);
    for (const auto& pool : pools) {
        if (pool.points.empty())
            continue;
        if (pick <= pool.weight) {
            // The integer Range leaves out its upper end, so the index stays below the size.
            const auto index = random_.Range(0, static_cast<int>(pool.points.size()));
            const glm::vec2 jitter{random_.Range(-kJitter, kJitter),
                                   random_.Range(-kJitter, kJitter)};
            return pool.points[static_cast<std::size_t>(index)] + jitter;
        }
        pick -= pool.weight;
    }
    // Reached only when rounding leaves the pick just above the last weight; each list above ends
    // with a random point, so the total is above zero.
    return RandomPoint();
}

// Queues one whole gesture. Step times never run backwards, which AfterLateUpdate relies on when
// it looks at the front of the queue alone.
void MonkeyPlayer::Plan(double now) {
    const glm::vec2 point = PickPoint();
    double at = now;
    // The delay counts from the step before, not from now.
    const auto add = [&](double after, Step::Kind kind, glm::vec2 position = {}) {
        at += after;
        steps_.push_back(Step{at, kind, position});
    };
    const auto frames = [&](int least, int most) {
        // One is added because the upper end is left out: frames(1, 3) is 1, 2 or 3 frames.
        return kFrame * random_.Range(least, most + 1);
    };
    // The limits add up, so the shares are 50% clicks, 12% held presses, 12% drags, 10% double
    // presses, 11% pointing and 5% keys.
    const float roll = random_.Value();
    if (roll < 0.50f) {  // a click, as quick as a tap or over a few frames
        add(0.0, Step::Move, point);
        add(frames(1, 3), Step::Press);
        // A delay of zero sends the release in the same frame as the press.
        add(Chance(0.3f) ? 0.0 : frames(1, 6), Step::Release);
    } else if (roll < 0.62f) {  // a held press
        add(0.0, Step::Move, point);
        add(frames(1, 3), Step::Press);
        add(random_.Range(0.15f, 0.8f), Step::Release);
    } else if (roll < 0.74f) {  // pressed, then dragged off before the release
        add(0.0, Step::Move, point);
        add(frames(1, 3), Step::Press);
        // One draw per statement: argument order is the compiler's choice, the run must not be.
        const glm::vec2 away = Chance(0.5f) ? PickPoint() : RandomPoint();
        add(frames(1, 8), Step::Move, away);
        if (Chance(0.3f))
            add(frames(1, 8), Step::Move, point);  // and back again
        add(frames(1, 6), Step::Release);
    } else if (roll < 0.84f) {  // two presses within one frame
        add(0.0, Step::Move, point);
        add(frames(1, 3), Step::Press);
        add(0.0, Step::Release);
        add(0.0, Step::Press);
        add(0.0, Step::Release);
    } else if (roll < 0.95f) {  // just pointing, now here, now there
        add(0.0, Step::Move, point);
        // The second point is picked now, so its target may have moved on by the time the pointer
        // gets there.
        const glm::vec2 next = PickPoint();
        add(frames(2, 20), Step::Move, next);
    } else {
        // The testing keys too: without --debug-keys they must do nothing.
        static constexpr engine::Key kKeys[] = {
            engine::Key::Escape, engine::Key::Space,  engine::Key::Return,   engine::Key::K,
            engine::Key::L,      engine::Key::Delete, engine::Key::Backspace};
        // Built by hand because add() carries no key.
        Step key{now, Step::KeyPress};
        key.key = kKeys[random_.Range(0, static_cast<int>(std::size(kKeys)))];
        steps_.push_back(key);
    }
    // The rest counts from the gesture's last step, so a long one does not eat into it.
    idleUntil_ = at + random_.Range(0.05f, 1.2f);
}

void MonkeyPlayer::AfterLateUpdate() {
    auto* input = runtime_.FindService<engine::InputService>();
    if (!input)
        return;
    const double now = runtime_.time().unscaledTime;
    // After a slow frame several steps may be due; they all go out now, in their order.
    while (!steps_.empty() && steps_.front().at <= now) {
        const Step step = steps_.front();
        steps_.pop_front();
        switch (step.kind) {
            case Step::Move:
                input->MovePointer(step.position);
                break;
            case Step::Press:
                input->PressPointer();
                break;
            case Step::Release:
                input->ReleasePointer();
                break;
            case Step::KeyPress:
                input->PressKey(step.key);
                break;
        }
        ++eventsSent_;
    }
    // Planning comes after the sending, so a new gesture starts in the next frame at the earliest.
    if (steps_.empty() && now >= idleUntil_)
        Plan(now);
}

}  // namespace app
