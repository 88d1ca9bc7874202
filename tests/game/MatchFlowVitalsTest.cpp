// Units: start-up, the health sequence with its fall, revival and death, tolerance, the
// vaccine, the rewarded top-up, the body feedback and the unit registry.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "game/DebugKeys.h"

#include "engine/render/Renderer.h"
#include "game/Scripts/Bump.h"
#include "game/Scripts/Pill.h"
#include "tests/PointerTaps.h"
#include "tests/game/MatchFlowTestHarness.h"
#include "tests/game/MatchSceneHarness.h"

namespace {

using engine::Ref;
using matchflowtest::Darken;
using matchflowtest::kFrame;
using matchflowtest::kWithinFrame;
using matchflowtest::Lit;
using matchflowtest::Row;

class MatchFlowVitalsTest : public matchflowtest::MatchFlowTest {
  protected:
    void SetUp() override { Boot("Vitals"); }

    // True once a row shows something again after Darken.
    template <class Icon>
    static Probe AnyLit(Ref<Unit> unit, const std::vector<Ref<Icon>>& (Unit::*row)() const) {
        return [unit, row] {
            if (!unit)
                return false;
            const auto lit = Lit((*unit.Get().*row)());
            return std::find(lit.begin(), lit.end(), true) != lit.end();
        };
    }
    Probe CameraIs(CameraType view) {
        return [view] {
            return CameraManager::Instance() &&
                   CameraManager::Instance()->CurrentCameraType() == view;
        };
    }
    Probe Flag(Ref<engine::Animator> animator, std::string name) {
        return [animator, name] { return animator && animator->GetBool(name); };
    }
    Probe EndSceneLoaded() {
        return [this] { return runtime.activeSceneName() == "End"; };
    }
};

TEST_F(MatchFlowVitalsTest, StartFillsBothVitalsAndCreatesOneIconPerPoint) {
    for (const auto& [unit, health, tolerance] :
         {std::tuple{Player(), 3, 3}, std::tuple{Enemy(), 5, 2}}) {
        SCOPED_TRACE(unit->gameObject().name());
        EXPECT_EQ(unit->CurrentHealth(), health);
        EXPECT_EQ(unit->CurrentTolerance(), tolerance);
        ASSERT_EQ(unit->HealthIcons().size(), static_cast<std::size_t>(health));
        ASSERT_EQ(unit->ToleranceIcons().size(), static_cast<std::size_t>(tolerance));
        // The tolerance row is refreshed at once, which needs each icon's image at creation.
        EXPECT_EQ(Lit(unit->ToleranceIcons()), Row(tolerance, tolerance));
        for (const auto& icon : unit->HealthIcons())
            EXPECT_EQ(icon->transform().parent(), unit->transform().Find("HUD/Health"));
        for (const auto& icon : unit->ToleranceIcons())
            EXPECT_EQ(icon->transform().parent(), unit->transform().Find("HUD/Tolerance"));
        EXPECT_TRUE(Body(unit)->IsInState("Patient_Idle"));
        EXPECT_EQ(unit->Bumps().size(), 2u);
    }
    // Each unit starts its idle at its own random point.
    EXPECT_NE(Body(Player())->GetCurrentNormalizedTime(),
              Body(Enemy())->GetCurrentNormalizedTime());
    EXPECT_EQ(Errors(), 0u) << LogText();
}

// Timings from the start of the routine: when the camera moves to the unit's health view, and
// when the rows are refreshed (both rows were darkened first, so a refresh lights them again).
struct HealthCase {
    const char* name;
    bool enemy;
    int change;
    double cameraAt;
    double iconsAt;
    int healthAfter;
    bool toleranceRefilled;
};

TEST_F(MatchFlowVitalsTest, HealthChangesSettleAtTheirTimes) {
    const HealthCase cases[] = {
        {"player gain at full health", false, +1, 0.0, 1.0, 3, false},
        {"player non-fatal loss", false, -1, 0.5, 1.5, 2, true},
        {"enemy gain at full health", true, +1, 0.0, 1.0, 5, false},
        {"enemy non-fatal loss", true, -1, 8.75, 9.75, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<Unit> unit = c.enemy ? Enemy() : Player();
        const CameraType view =
            c.enemy ? CameraType::EnemyHealthView : CameraType::PlayerHealthView;
        const int healthBefore = unit->CurrentHealth();
        CameraManager::Instance()->ChangeCameraType(CameraType::TableView);
        Darken(unit->HealthIcons());
        Darken(unit->ToleranceIcons());

        Run(unit, unit->UpdateHealth(c.change));
        EXPECT_EQ(unit->CurrentHealth(), healthBefore);  // nothing applies before its time
        const auto changes = Record({{"camera", CameraIs(view)},
                                     {"health", AnyLit(unit, &Unit::HealthIcons)},
                                     {"tolerance", AnyLit(unit, &Unit::ToleranceIcons)}},
                                    c.iconsAt + 0.5);

        if (c.cameraAt == 0.0) {
            EXPECT_EQ(Camera(), view);  // moved in the first step: no change seen while stepping
        } else {
            EXPECT_NEAR(changes.First("camera", true), c.cameraAt, kWithinFrame);
        }
        EXPECT_NEAR(changes.First("health", true), c.iconsAt, kWithinFrame);
        EXPECT_EQ(unit->CurrentHealth(), c.healthAfter);
        EXPECT_EQ(Lit(unit->HealthIcons()),
                  Row(static_cast<int>(unit->HealthIcons().size()), c.healthAfter));
        if (c.toleranceRefilled) {
            EXPECT_NEAR(changes.First("tolerance", true), c.iconsAt, kWithinFrame);
            EXPECT_EQ(Lit(unit->ToleranceIcons()),
                      Row(unit->CurrentTolerance(), unit->CurrentTolerance()));
        } else {
            EXPECT_EQ(changes.Count("tolerance"), 0u);
        }
    }
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Info, "加载结束场景"), 0u);
    EXPECT_EQ(Errors(), 0u) << LogText();
}

// The enemy's non-fatal loss: it falls at once, the reviving device works from 1 s to 5.25 s,
// the body is told to get up at 5.75 s and has 3 s for it before the health applies.
TEST_F(MatchFlowVitalsTest, EnemyFallsIsRevivedAndGetsUpBeforeItsHealthChanges) {
    const Ref<Unit> enemy = Enemy();
    const auto reviver = Reviver::Instance()->GetComponent<engine::Animator>();
    Run(enemy, enemy->UpdateHealth(-1));
    EXPECT_TRUE(Body(enemy)->GetBool("FallDown"));
    EXPECT_FALSE(Body(enemy)->GetBool("Dead"));

    const auto changes = Record({{"fallen", Flag(Body(enemy), "FallDown")},
                                 {"reviver", Flag(reviver, "Activate")},
                                 {"camera", CameraIs(CameraType::EnemyHealthView)}},
                                10.0);
    EXPECT_NEAR(changes.First("reviver", true), 1.0, kWithinFrame);
    EXPECT_NEAR(changes.First("reviver", false), 5.25, kWithinFrame);
    EXPECT_NEAR(changes.First("fallen", false), 5.75, kWithinFrame);
    EXPECT_NEAR(changes.First("camera", true), 8.75, kWithinFrame);
    EXPECT_EQ(changes.Count("fallen"), 1u);
    EXPECT_EQ(changes.Count("reviver"), 2u);
    EXPECT_EQ(enemy->CurrentHealth(), 4);
}

struct FatalCase {
    const char* name;
    bool enemy;
    double endSceneAt;
};

TEST_F(MatchFlowVitalsTest, FatalLossLoadsTheEndSceneWithoutRefreshingTheIcons) {
    const FatalCase cases[] = {
        {"player", false, 1.5}, {"enemy", true, 2.75},  // 1.25 s of the death animation, then 1.5 s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reload("Vitals");
        const Ref<Unit> unit = c.enemy ? Enemy() : Player();
        Darken(unit->HealthIcons());
        Run(unit, unit->UpdateHealth(-unit->CurrentHealth()));
        EXPECT_EQ(Body(unit)->GetBool("Dead"), c.enemy);  // only the enemy plays a death
        EXPECT_FALSE(Body(unit)->GetBool("FallDown"));

        const auto changes =
            Record({{"end", EndSceneLoaded()}, {"icons", AnyLit(unit, &Unit::HealthIcons)}},
                   c.endSceneAt + 0.5);
        EXPECT_NEAR(changes.First("end", true), c.endSceneAt, kWithinFrame);
        EXPECT_EQ(changes.Count("icons"), 0u);
        EXPECT_EQ(runtime.log().Count(engine::LogLevel::Info, "加载结束场景"), 1u);
        runtime.log().Clear();
    }
    EXPECT_EQ(Errors(), 0u) << LogText();
}

struct ToleranceCase {
    const char* name;
    int influence;
    int toleranceAtOnce;
    bool costsHealth;
};

TEST_F(MatchFlowVitalsTest, ToleranceRunningOutCostsOneHealthPointAndRefills) {
    const ToleranceCase cases[] = {
        {"drained to exactly 0", -3, 0, true},
        {"drained below 0", -5, -2, true},
        {"partly drained", -1, 2, false},
        {"refilled past the top", +4, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reload("Vitals");
        const Ref<Unit> player = Player();
        Run(player, player->InfluenceToleranceRoutine(c.influence));
        EXPECT_EQ(player->CurrentTolerance(), c.toleranceAtOnce);
        EXPECT_EQ(Lit(player->ToleranceIcons()), Row(3, c.toleranceAtOnce));

        // 0.5 s of showing the meter, then the player's loss takes 1.5 s.
        const auto changes =
            Record({{"health", [player] { return player->CurrentHealth() < 3; }},
                    {"refilled", [player] { return player->CurrentTolerance() == 3; }}},
                   2.5);
        if (c.costsHealth) {
            EXPECT_NEAR(changes.First("health", true), 1.0,
                        kWithinFrame);  // applied after 0.5 + 0.5
            EXPECT_NEAR(changes.First("refilled", true), 2.0, kWithinFrame);
            EXPECT_EQ(player->CurrentHealth(), 2);
            EXPECT_EQ(Lit(player->HealthIcons()), Row(3, 2));
        } else {
            EXPECT_EQ(changes.Count("health"), 0u);
            EXPECT_EQ(player->CurrentTolerance(), c.toleranceAtOnce);
        }
        EXPECT_EQ(Lit(player->ToleranceIcons()), Row(3, player->CurrentTolerance()));
    }
    EXPECT_EQ(Errors(), 0u) << LogText();
}

TEST_F(MatchFlowVitalsTest, VaccineCancelsOneSafePillButNotAKillerPill) {
    const Ref<Unit> player = Player();
    player->SetVaccine();
    player->SetVaccine();  // a second one before the first is spent changes nothing
    EXPECT_TRUE(player->HasVaccine());

    // Spent at once: no change, no wait, so the routine is over as soon as it starts.
    const auto spent = player->StartRoutine(player->InfluenceToleranceRoutine(-3));
    EXPECT_FALSE(spent.IsRunning());
    EXPECT_FALSE(player->HasVaccine());
    EXPECT_EQ(player->CurrentTolerance(), 3);
    runtime.RunFor(2.5);
    EXPECT_EQ(player->CurrentHealth(), 3);

    // The next safe pill counts again.
    Run(player, player->InfluenceToleranceRoutine(-1));
    EXPECT_EQ(player->CurrentTolerance(), 2);

    // A killer pill goes straight to the health, vaccine or not.
    player->SetVaccine();
    Run(player, player->UpdateHealth(-1));
    runtime.RunFor(1.5 + kFrame);
    EXPECT_EQ(player->CurrentHealth(), 2);
    EXPECT_TRUE(player->HasVaccine());
}

TEST_F(MatchFlowVitalsTest, RewardedTopUpChangesOnlyThePlayersHealthAtOnce) {
    const Ref<Unit> player = Player();
    const Ref<Unit> enemy = Enemy();
    CameraManager::Instance()->ChangeCameraType(CameraType::TableView);
    Run(player, player->InfluenceToleranceRoutine(-1));
    ASSERT_EQ(player->CurrentTolerance(), 2);

    // At 3 health or less the video plays; the test bridge grants it at once.
    player->CHICK_AddHealth(-1);
    EXPECT_EQ(player->CurrentHealth(), 2);
    EXPECT_EQ(Lit(player->HealthIcons()), Row(3, 2));
    EXPECT_EQ(player->CurrentTolerance(), 3);  // a negative amount refills the meter
    player->CHICK_AddHealth(+5);
    EXPECT_EQ(player->CurrentHealth(), 3);  // never above the maximum
    EXPECT_EQ(Lit(player->HealthIcons()), Row(3, 3));
    EXPECT_EQ(Camera(), CameraType::TableView);
    EXPECT_EQ(runtime.log().Count(engine::LogLevel::Info, "openVideo"), 2u);

    // The enemy has 5: above 3 only the notice shows, and no video is asked for.
    enemy->CHICK_AddHealth(+1);
    EXPECT_EQ(runtime.log().Count(engine::LogLevel::Info, "showTip：甜腻值已满，无需增加"), 1u);
    EXPECT_EQ(runtime.log().Count(engine::LogLevel::Info, "openVideo"), 2u);

    // Brought to 3, the enemy gets the video, but a granted reward changes only the player.
    Run(enemy, enemy->UpdateHealth(-2));
    runtime.RunFor(10.0);
    ASSERT_EQ(enemy->CurrentHealth(), 3);
    enemy->CHICK_AddHealth(-1);
    EXPECT_EQ(runtime.log().Count(engine::LogLevel::Info, "openVideo"), 3u);
    EXPECT_EQ(enemy->CurrentHealth(), 3);

    // An authored control calls it by name with the amount.
    player->InvokeHook("CHICK_AddHealth", "-2");
    EXPECT_EQ(player->CurrentHealth(), 1);
    EXPECT_EQ(Errors(), 0u) << LogText();
}

// Reads both vein properties of a material; they always carry the same value.
float Veins(const engine::Material& material) {
    EXPECT_EQ(material.GetFloat("_DetailAlbedoMapScale"),
              material.GetFloat("_DetailNormalMapScale"));
    return material.GetFloat("_DetailAlbedoMapScale");
}

TEST_F(MatchFlowVitalsTest, VeinsClimbAtATenthPerSecondOnTheEyeCopyAndFourBodyMaterials) {
    for (const Ref<Unit>& unit : {Player(), Enemy()}) {
        SCOPED_TRACE(unit->gameObject().name());
        const auto& eye = unit->EyeMaterial();
        ASSERT_TRUE(eye && eye->isCopy());
        auto body = unit->transform()
                        .Find("Body")
                        ->gameObject()
                        .GetComponent<engine::SkinnedMeshRenderer>();

        unit->IncreaseVeins();
        unit->IncreaseVeins();
        EXPECT_FLOAT_EQ(unit->CurrentVeinsTarget(), 0.2f);
        for (int step = 0; step < 3; ++step) {
            runtime.RunFor(0.5);
            // Each frame writes the value it has reached, on the way up.
            EXPECT_FLOAT_EQ(Veins(*eye), unit->CurrentVeins());
            const auto materials = body->materials();
            for (std::size_t i = 0; i < 4; ++i)
                EXPECT_FLOAT_EQ(Veins(*materials[i]), unit->CurrentVeins()) << "material " << i;
            EXPECT_FLOAT_EQ(Veins(*materials[4]), 0.0f);  // only the first four show veins
        }
        EXPECT_NEAR(unit->CurrentVeins(), 0.15f, 0.1f * kWithinFrame);
        runtime.RunFor(0.5 + 2 * kFrame);
        EXPECT_FLOAT_EQ(unit->CurrentVeins(), 0.2f);
        EXPECT_NEAR(Veins(*eye), 0.2f, 0.1f * kWithinFrame);
    }
    // The authored eye material is never written.
    EXPECT_EQ(engine::Resources::Load<engine::Material>("Materials/Eye")
                  ->GetFloat("_DetailAlbedoMapScale"),
              0.0f);
}

TEST_F(MatchFlowVitalsTest, OnlyTheEnemysEyesShowTheirPrivateCopy) {
    for (const auto& [unit, shown] : {std::pair{Enemy(), true}, std::pair{Player(), false}}) {
        SCOPED_TRACE(unit->gameObject().name());
        for (const char* eyeName : {"EyeL", "EyeR"}) {
            const auto eye = unit->transform()
                                 .Find(eyeName)
                                 ->gameObject()
                                 .GetComponent<engine::SkinnedMeshRenderer>();
            EXPECT_EQ(eye->sharedMaterial() == unit->EyeMaterial(), shown) << eyeName;
        }
    }
    EXPECT_NE(Player()->EyeMaterial(), Enemy()->EyeMaterial());
}

TEST_F(MatchFlowVitalsTest, OneBumpGrowsFromNothingToFourTenthsOverTwoSeconds) {
    const Ref<Unit> enemy = Enemy();
    for (const auto& bump : enemy->Bumps())
        EXPECT_EQ(bump->transform().localScale(), glm::vec3(0.0f));

    enemy->IncreaseBumps();
    const auto grown = std::find_if(enemy->Bumps().begin(), enemy->Bumps().end(),
                                    [](const Ref<Bump>& b) { return b->TargetScale() > 0.0f; });
    ASSERT_NE(grown, enemy->Bumps().end());
    const Ref<Bump> bump = *grown;
    EXPECT_FLOAT_EQ(bump->TargetScale(), 0.4f);

    const auto changes = Record({{"half", [bump] { return bump->CurrentScale() >= 0.2f - 1e-4f; }},
                                 {"full", [bump] { return bump->CurrentScale() >= 0.4f - 1e-4f; }}},
                                3.0);
    EXPECT_NEAR(changes.First("half", true), 1.0, kWithinFrame);
    EXPECT_NEAR(changes.First("full", true), 2.0, kWithinFrame);
    EXPECT_NEAR(bump->CurrentScale(), 0.4f,
                0.2f * kWithinFrame);  // stays where the last frame left it
    EXPECT_EQ(bump->transform().localScale(), glm::vec3(bump->CurrentScale()));
    for (const auto& other : enemy->Bumps()) {
        if (!(other == bump)) {
            EXPECT_EQ(other->transform().localScale(), glm::vec3(0.0f));
        }
    }
}

TEST_F(MatchFlowVitalsTest, EatingSetsAFreshIdleOffsetEachTime) {
    const Ref<Unit> player = Player();
    const auto body = Body(player);
    std::vector<float> offsets;
    for (int i = 0; i < 3; ++i) {
        player->StartEatAnimation();
        EXPECT_TRUE(body->GetBool("Eat"));
        offsets.push_back(body->GetFloat("IdleOffset"));
        EXPECT_GE(offsets.back(), 0.0f);
        EXPECT_LE(offsets.back(), 1.0f);
        player->EndEatAnimation();
        EXPECT_FALSE(body->GetBool("Eat"));
    }
    EXPECT_NE(offsets[0], offsets[1]);
    EXPECT_NE(offsets[1], offsets[2]);
}

TEST_F(MatchFlowVitalsTest, RemovingAKnownPillRemovesEveryOccurrence) {
    // Pills that never wake: the lists only compare identities.
    const Ref<Pill> a = Dormant<Pill>("A");
    const Ref<Pill> b = Dormant<Pill>("B");
    const Ref<Unit> player = Player();
    for (const auto& pill : {a, b, a, a}) {
        player->AddKnownSafePill(pill);
        player->AddKnownKillerPill(pill);
    }
    player->RemoveKnownSafePill(a);
    EXPECT_EQ(player->KnownSafePills(), std::vector<Ref<Pill>>{b});
    EXPECT_EQ(player->KnownKillerPills().size(), 4u);  // each list on its own
    player->RemoveKnownKillerPill(b);
    EXPECT_EQ(player->KnownKillerPills(), (std::vector<Ref<Pill>>{a, a, a}));
    player->RemoveKnownSafePill(a);  // not listed: nothing
    EXPECT_EQ(player->KnownSafePills(), std::vector<Ref<Pill>>{b});
}

TEST_F(MatchFlowVitalsTest, OtherUnitIsTheFirstRegisteredUnitThatIsNotTheLookingOne) {
    const auto units = UnitManager::Instance();
    EXPECT_EQ(units->OtherUnit(Player()), Enemy());
    EXPECT_EQ(units->OtherUnit(Enemy()), Player());
    EXPECT_EQ(units->OtherUnit(Ref<Unit>()), Player());
    EXPECT_EQ(units->AllUnits().size(), 2u);
}

// The authored match scene with one more control on the HUD, "TopUp": the player's rewarded
// top-up by name, taking 3 health points, as an authored control may.
engine::RuntimeOptions WithTopUpControl() {
    const auto folder =
        std::filesystem::temp_directory_path() / ("sugarduel-topup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "scenes");
    std::ifstream in(std::filesystem::path(SUGARDUEL_CONTENT_DIR) / "scenes" / "MainScene.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    for (auto& object : scene["objects"]) {
        if (object["name"] != "HUD")
            continue;
        object["children"].push_back(nlohmann::json::parse(R"({
            "name": "TopUp", "layer": 5,
            "components": [
                {"class": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                 "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [200, 120]},
                {"class": "Image", "raycastTarget": true},
                {"class": "Button", "onClick": [{"target": {"object": "PlayerUnit",
                 "component": "Unit"}, "method": "CHICK_AddHealth", "argument": "-3"}]}
            ]})"));
    }
    std::ofstream(folder / "scenes" / "MainScene.json") << scene.dump(1);
    auto options = testsupport::QuietOptions(folder, 21);
    options.sharedContentDirs = {SUGARDUEL_CONTENT_DIR};
    return options;
}

class DeathAtZeroTest : public matchscene::MatchSceneTest {
  public:
    DeathAtZeroTest() : MatchSceneTest(WithTopUpControl()) {}
    void SetUp() override {
        game::AllowDebugKeys(runtime);
        MatchSceneTest::SetUp();
    }
    void Press(engine::Key key) {
        runtime.FindService<engine::InputService>()->PressKey(key);
        runtime.Step();
    }
};

struct ZeroCase {
    const char* name;
    bool enemy;
    std::function<void(DeathAtZeroTest&)> bringToZero;
};

// However health reaches 0 (two losses a frame apart, each one not fatal when it starts, or an
// authored control taking more than one point), the unit dies, once, and the match ends.
TEST_F(DeathAtZeroTest, AUnitBroughtToZeroByAnyPathDiesOnce) {
    const ZeroCase cases[] = {
        {"the opponent, two losses a frame apart at 2", true,
         [](DeathAtZeroTest& t) {
             for (int i = 0; i < 2; ++i) {
                 t.Press(engine::Key::K);
                 t.runtime.RunFor(10.5);  // each of its losses takes 9.75 s
             }
             ASSERT_EQ(t.Enemy()->CurrentHealth(), 2);
             t.Press(engine::Key::K);
             t.Press(engine::Key::K);
         }},
        {"the player, two losses a frame apart at 2", false,
         [](DeathAtZeroTest& t) {
             for (int i = 0; i < 2; ++i) {
                 t.Press(engine::Key::L);
                 t.runtime.RunFor(2.0);
             }
             ASSERT_EQ(t.Player()->CurrentHealth(), 2);
             t.Press(engine::Key::L);
             t.Press(engine::Key::L);
         }},
        {"the player, a control taking 3 at 3", false,
         [](DeathAtZeroTest& t) {
             t.Press(engine::Key::L);
             t.runtime.RunFor(2.0);
             ASSERT_EQ(t.Player()->CurrentHealth(), 3);
             ASSERT_TRUE(testsupport::TapControl(t.runtime, "HUD", "TopUp"));
             t.runtime.Step();
         }},
    };
    for (const ZeroCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (runtime.activeSceneName() != "MainScene") {
            runtime.RequestSceneLoad("MainScene");
            runtime.RunFrames(2);
            ASSERT_EQ(runtime.activeSceneName(), "MainScene");
        }
        runtime.log().Clear();
        c.bringToZero(*this);
        int lowest = 1000;
        const bool ended = runtime.RunUntil(
            [&] {
                if (runtime.activeSceneName() == "EndScene")
                    return true;
                const Ref<Unit> unit = c.enemy ? Enemy() : Player();
                lowest = std::min(lowest, unit->CurrentHealth());
                return false;
            },
            20.0);
        EXPECT_TRUE(ended) << "the match went on";
        EXPECT_GE(lowest, 0);
        EXPECT_EQ(runtime.log().Count(engine::LogLevel::Info, "加载结束场景"), 1u);
        EXPECT_EQ(Problems(), "");
    }
}

}  // namespace
