#pragma once
// The authored match scene with round 0's boxes opened by the pointer: the player's turn, three
// mints (one a killer) and four strawberries (one a killer, one a health candy) at rest; and the
// pointer gestures a player makes on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/GameTypes.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/ItemData.h"
#include "game/Scripts/ItemManager.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillContainer.h"
#include "game/Scripts/PillData.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"
#include "game/channel/Constant.h"
#include "tests/QuietRuntimeOptions.h"

namespace matchscene {

using engine::Ref;

inline bool Near(glm::vec3 a, glm::vec3 b) {
    return glm::length(a - b) < 1e-4f;
}

template <class T>
bool Holds(const std::vector<Ref<T>>& list, const Ref<T>& entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
}

class MatchSceneTest : public ::testing::Test {
  public:
    MatchSceneTest() : MatchSceneTest(testsupport::QuietOptions(SUGARDUEL_CONTENT_DIR, 21)) {}
    // Another content (an authored file changed over the authored content, say).
    explicit MatchSceneTest(engine::RuntimeOptions options) : runtime(std::move(options)) {}

    engine::Runtime runtime;

    // The match scene with round 0's two boxes opened by the pointer: the player's turn, three
    // mints (one a killer) and four strawberries (one a killer, one a health candy) at rest.
    void SetUp() override {
        BootMatch();
        while (!Pills()->CurrentPillContainers().empty()) {
            const auto box = Pills()->CurrentPillContainers().front();
            ASSERT_TRUE(Release(box->transform().position()));
            runtime.Step();
        }
        ASSERT_EQ(State(), RoundStates::PlayersTurn);
        ASSERT_EQ(Pills()->CurrentPills().size(), 7u);
        Settle();
    }

    // The match scene in its first set-up, the boxes still closed.
    void BootMatch() {
        game::RegisterGameTypes(runtime);
        // Every start passes the notice, which brings the host bridge the match relies on.
        ASSERT_TRUE(runtime.Boot(game::kFirstScene));
        runtime.Step();
        BeforeTheMatch();
        runtime.RequestSceneLoad("MainScene");
        runtime.RunFrames(2);
        ASSERT_EQ(runtime.activeSceneName(), "MainScene");
    }

    // With the host bridge there, before the match scene loads.
    virtual void BeforeTheMatch() {}
    // The host offers rewarded videos, as on a channel that sells them (--channel, --rewards):
    // the HUD's reward button shows. Off the device each video counts as watched at once.
    static void OfferRewardedVideos() {
        Constant::instance->isTest = false;
        Constant::instance->bReward = true;
    }

    Ref<PillManager> Pills() { return PillManager::Instance(); }
    Ref<RoundManager> Rounds() { return RoundManager::Instance(); }
    Ref<ItemManager> Items() { return ItemManager::Instance(); }
    Ref<Unit> Player() { return UnitManager::Instance()->PlayerUnit(); }
    Ref<Unit> Enemy() { return UnitManager::Instance()->EnemyUnit(); }
    RoundStates State() { return Rounds()->CurrentState(); }
    double Now() const { return runtime.time().time; }

    // Until the camera has stopped moving, off an item's close-up (held for a second, which
    // the candies may come to rest within), and the candies lie still.
    void Settle() {
        runtime.RunUntil(
            [&] {
                const auto brain = runtime.world().FindObjectOfType<engine::CameraBrain>();
                if (brain && brain->IsBlending())
                    return false;
                if (brain && brain->ActiveVirtualCamera() &&
                    brain->ActiveVirtualCamera()->gameObject().name() == "UseItemCamera")
                    return false;
                for (const auto& pill : Pills()->CurrentPills()) {
                    const auto body = pill->RB();
                    if (!body->isKinematic() && glm::length(body->velocity()) > 0.02f)
                        return false;
                }
                return true;
            },
            10.0);
    }

    // A press and release over the world point, as the player makes it; false when the point
    // is off the screen.
    bool Release(glm::vec3 world) {
        const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        if (screen.z <= 0.0f)
            return false;
        auto& input = *runtime.FindService<engine::InputService>();
        input.MovePointer(glm::vec2(screen.x, screen.y));
        runtime.Step();
        input.PressPointer();
        input.ReleasePointer();
        runtime.Step();
        return true;
    }
    bool Release(const Ref<Item>& item) {
        const auto collider = item->GetComponent<engine::BoxCollider>();
        return Release(item->transform().TransformPoint(collider->center()));
    }
    bool Release(const Ref<Pill>& pill) { return Release(pill->transform().position()); }

    // An item of the kind held by the unit, in its first free slot, as a taken option is.
    Ref<Item> Give(const Ref<Unit>& unit, const std::shared_ptr<ItemData>& kind) {
        const Ref<Item> item = engine::Instantiate(kind->itemObject);
        item->SetUpUnit(unit);
        unit->ChosenItems().push_back(item);
        unit->AssignToEmptyInventory(item);
        runtime.Step();  // it starts
        return item;
    }

    std::vector<Ref<Pill>> PillsOf(const char* kindName, bool killer, bool health) {
        std::vector<Ref<Pill>> found;
        for (const auto& pill : Pills()->CurrentPills()) {
            if (pill->AssignedPillData()->pillName == kindName && pill->IsKillerPill() == killer &&
                pill->IsHealthPill() == health)
                found.push_back(pill);
        }
        return found;
    }
    Ref<Pill> OnePill(const char* kindName, bool killer, bool health) {
        const auto found = PillsOf(kindName, killer, health);
        return found.empty() ? Ref<Pill>() : found.front();
    }

    // Steps until the condition holds; the scaled time then, or -1 after the limit.
    double TimeWhen(const std::function<bool()>& condition, double limitSeconds = 10.0) {
        const double end = Now() + limitSeconds;
        while (!condition()) {
            if (Now() > end)
                return -1.0;
            runtime.Step();
        }
        return Now();
    }
    std::size_t Lines(const std::string& text) {
        return runtime.log().Count(engine::LogLevel::Info, text);
    }
    std::string Problems() {
        std::string problems;
        for (const auto& line : runtime.log().Lines()) {
            if (line.level != engine::LogLevel::Info)
                problems += line.text + "\n";
        }
        return problems;
    }
};

}  // namespace matchscene
