#include "app/PlayerBot.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "app/ShellControls.h"
#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillContainer.h"
#include "game/Scripts/PillData.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"

namespace app {

namespace {
constexpr float kPause = 0.4f;          // between two actions, as a person would
constexpr float kRestingSpeed = 0.05f;  // pills slower than this have come to rest
}  // namespace

bool PlayerBot::ChooseTarget(glm::vec3& worldPoint) {
    auto& world = runtime_.world();
    // Found without the singletons' error line: outside a match there is simply nothing to do.
    const auto rounds = world.FindObjectOfType<RoundManager>();
    const auto pills = world.FindObjectOfType<PillManager>();
    if (!rounds || !pills)
        return false;
    if (const auto brain = world.FindObjectOfType<engine::CameraBrain>();
        brain && brain->IsBlending())
        return false;

    if (rounds->CurrentState() == RoundStates::OfferItems ||
        rounds->CurrentState() == RoundStates::rewardTime)
        return ChooseItemOption(worldPoint);
    if (rounds->CurrentState() == RoundStates::SetUp) {
        for (const auto& box : pills->CurrentPillContainers()) {
            if (box) {
                worldPoint = box->transform().position();
                return true;
            }
        }
        return false;
    }
    if (rounds->CurrentState() != RoundStates::PlayersTurn || rounds->AnimationPlaying())
        return false;

    std::vector<engine::Ref<Pill>> onTable;
    for (const auto& pill : pills->CurrentPills()) {
        if (!pill)
            continue;
        if (const auto body = pill->RB();
            body && !body->isKinematic() && glm::length(body->velocity()) > kRestingSpeed)
            return false;  // wait for the table to settle
        onTable.push_back(pill);
    }
    if (onTable.empty())
        return false;

    engine::Ref<Pill> choice;
    if (const auto units = world.FindObjectOfType<UnitManager>(); units && units->PlayerUnit()) {
        for (const auto& known : units->PlayerUnit()->KnownSafePills()) {
            if (known) {
                choice = known;
                break;
            }
        }
    }
    if (!choice)
        choice =
            onTable[static_cast<std::size_t>(random_.Range(0, static_cast<int>(onTable.size())))];
    worldPoint = choice->transform().position();
    return true;
}

bool PlayerBot::ChooseItemOption(glm::vec3& worldPoint) {
    const auto units = runtime_.world().FindObjectOfType<UnitManager>();
    if (!units || !units->PlayerUnit())
        return false;
    std::vector<engine::Ref<Item>> options;
    for (const auto& option : units->PlayerUnit()->ItemOptions()) {
        if (option)
            options.push_back(option);
    }
    if (options.empty())
        return false;
    const auto& choice =
        options[static_cast<std::size_t>(random_.Range(0, static_cast<int>(options.size())))];
    // The middle of what the pointer has to hit.
    const auto collider = choice->GetComponent<engine::BoxCollider>();
    worldPoint = collider ? choice->transform().TransformPoint(collider->center())
                          : choice->transform().position();
    return true;
}

void PlayerBot::ReportSwallowedPills() {
    const auto rounds = runtime_.world().FindObjectOfType<RoundManager>();
    const auto pills = runtime_.world().FindObjectOfType<PillManager>();
    if (!rounds || !pills) {
        lastPills_.clear();
        return;
    }
    const auto& now = pills->CurrentPills();
    for (const auto& [pill, kind] : lastPills_) {
        if (std::find(now.begin(), now.end(), pill) != now.end())
            continue;
        engine::Log::Info(std::string("[autoplay] ") + (lastWasPlayersTurn_ ? "玩家" : "敌人") +
                          "的回合，一颗糖果离开了桌面：" + kind);
    }
    lastPills_.clear();
    for (const auto& pill : now) {
        if (!pill)
            continue;
        const auto& data = pill->AssignedPillData();
        lastPills_.emplace_back(pill, data ? data->pillName : std::string());
    }
    lastWasPlayersTurn_ = rounds->CurrentState() == RoundStates::PlayersTurn;
}

void PlayerBot::AfterLateUpdate() {
    ReportSwallowedPills();
    auto* input = runtime_.FindService<engine::InputService>();
    if (!input)
        return;
    switch (step_) {
        case Step::Press:
            input->PressPointer();
            step_ = Step::Release;
            return;
        case Step::Release:
            input->ReleasePointer();
            step_ = Step::Choose;
            cooldown_ = kPause;
            return;
        case Step::Choose:
            break;
    }
    cooldown_ -= runtime_.time().deltaTime;
    if (cooldown_ > 0.0f)
        return;

    // Outside a match: the title's start control, the end screen's back control.
    if (const auto control = ShellControlToPress(runtime_.world())) {
        input->MovePointer(*control);
        step_ = Step::Press;
        return;
    }
    glm::vec3 target{0.0f};
    if (!ChooseTarget(target))
        return;
    const auto camera = engine::Camera::main();
    if (!camera)
        return;
    const glm::vec3 screen = camera->WorldToScreenPoint(target);
    if (screen.z <= 0.0f)
        return;
    // The move lands next frame; the press a frame later, over whatever the pointer entered.
    input->MovePointer(glm::vec2(screen));
    step_ = Step::Press;
}

}  // namespace app
