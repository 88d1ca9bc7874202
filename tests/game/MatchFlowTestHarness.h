#pragma once
// What the match-flow tests share: a runtime over the match-flow fixture scenes, quick access
// to the managers and units, and a recorder that notes when watched values change.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/InstallUi.h"
#include "game/GameTypes.h"
#include "game/Scripts/CameraManager.h"
#include "game/Scripts/EnemyAI.h"
#include "game/Scripts/HealthIcon.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/Reviver.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/ToleranceIcon.h"
#include "game/Scripts/UIPopUp.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"
#include "game/channel/Constant.h"
#include "game/ui/VelUIMgr.h"
#include "game/ui/VirtualCamera.h"
#include "tests/QuietRuntimeOptions.h"

namespace matchflowtest {

inline constexpr double kFrame = 1.0 / 60.0;
// A timing holds when it is met within one frame.
inline constexpr double kWithinFrame = kFrame + engine::kTimeTolerance;

inline engine::RuntimeOptions Options() {
    return testsupport::QuietOptions(SUGARDUEL_TEST_FIXTURES "/game/matchflow/content", 7);
}

// Whether each icon of a row is lit, in creation order.
template <class Icon>
std::vector<bool> Lit(const std::vector<engine::Ref<Icon>>& icons) {
    std::vector<bool> lit;
    for (const auto& icon : icons)
        lit.push_back(icon->template GetComponent<engine::Image>()->enabled());
    return lit;
}

// The row a value lights: the first `value` icons of `count`.
inline std::vector<bool> Row(int count, int value) {
    std::vector<bool> row;
    for (int i = 0; i < count; ++i)
        row.push_back(i < value);
    return row;
}

template <class Icon>
void Darken(const std::vector<engine::Ref<Icon>>& icons) {
    for (const auto& icon : icons)
        icon->template GetComponent<engine::Image>()->SetEnabled(false);
}

class MatchFlowTest : public ::testing::Test {
  protected:
    MatchFlowTest() : runtime(Options()) {
        engine::InstallUi(runtime);
        game::RegisterMatchFlowTypes(runtime);
        game::RegisterItemTypes(runtime);  // the units' item offers
        // The collaborators the fixture scenes place, whatever their groups register yet.
        auto& components = runtime.components();
        components.Register<CameraManager>("CameraManager");
        components.Register<VirtualCamera>("VirtualCamera");
        components.Register<VelUIMgr>("VelUIMgr");
        components.Register<EnemyAI>("EnemyAI");
        components.Register<Constant>("Constant");
        game::RegisterPillTypes(runtime);  // the rounds' boxes
    }

    // Loads a scene and runs its first two frames: everything starts in the first, and the
    // icons the units create then start in the second.
    void Boot(std::string_view scene) {
        ASSERT_TRUE(runtime.Boot(scene)) << LogText();
        runtime.RunFrames(2);
    }

    // Loads the scene afresh, as a scene change does, and runs its first two frames.
    void Reload(std::string_view scene) {
        runtime.RequestSceneLoad(std::string(scene));
        runtime.Step();
        ASSERT_EQ(runtime.activeSceneName(), scene) << LogText();
        runtime.RunFrames(2);
    }

    // A component on a new inactive object, which never wakes or starts.
    template <class T>
    engine::Ref<T> Dormant(std::string name) {
        auto owned = std::make_unique<engine::GameObject>(std::move(name));
        owned->SetActive(false);
        T& component = owned->AddComponent<T>();
        std::vector<std::unique_ptr<engine::GameObject>> batch;
        batch.push_back(std::move(owned));
        runtime.world().Commit(std::move(batch), runtime.world().activeSceneHandle());
        return engine::Ref<T>(component);
    }

    engine::Ref<Unit> Player() { return UnitManager::Instance()->PlayerUnit(); }
    engine::Ref<Unit> Enemy() { return UnitManager::Instance()->EnemyUnit(); }
    engine::Ref<engine::Animator> Body(const engine::Ref<Unit>& unit) {
        return unit->GetComponent<engine::Animator>();
    }
    CameraType Camera() { return CameraManager::Instance()->CurrentCameraType(); }
    std::string Tip() { return VelUIMgr::Instance()->roundTipText->text; }
    double Now() const { return runtime.time().time; }

    template <class Routine>
    void Run(const engine::Ref<Unit>& unit, Routine routine) {
        unit->StartRoutine(std::move(routine));
    }

    // Steps for `seconds` of game time and notes, for every probe, each time its value changes
    // (seconds since the call). A probe is read once before the first frame.
    using Probe = std::function<bool()>;
    struct Changes {
        std::map<std::string, std::vector<std::pair<bool, double>>> byProbe;
        // When the probe first took the value; -1 when it never did.
        double First(const std::string& probe, bool value) const {
            const auto it = byProbe.find(probe);
            if (it == byProbe.end())
                return -1.0;
            for (const auto& [v, at] : it->second)
                if (v == value)
                    return at;
            return -1.0;
        }
        std::size_t Count(const std::string& probe) const {
            const auto it = byProbe.find(probe);
            return it == byProbe.end() ? 0 : it->second.size();
        }
    };
    Changes Record(const std::map<std::string, Probe>& probes, double seconds) {
        Changes changes;
        std::map<std::string, bool> last;
        for (const auto& [name, probe] : probes)
            last[name] = probe();
        const double start = Now();
        while (Now() - start < seconds - 1e-9) {
            runtime.Step();
            for (const auto& [name, probe] : probes) {
                const bool value = probe();
                if (value != last[name]) {
                    changes.byProbe[name].emplace_back(value, Now() - start);
                    last[name] = value;
                }
            }
        }
        return changes;
    }

    std::size_t Errors() { return runtime.log().CountContaining(engine::LogLevel::Error, ""); }
    std::string LogText() {
        std::string all;
        for (const auto& line : runtime.log().Lines())
            all += line.text + "\n";
        return all;
    }

    engine::Runtime runtime;
};

}  // namespace matchflowtest
