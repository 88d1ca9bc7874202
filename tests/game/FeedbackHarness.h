#pragma once
// The authored match scene (round 0's boxes opened, the player's turn) with what the feedback
// tests need: taps on the HUD's controls, the tip line as the game wrote it and as it shows,
// the sounds heard so far, and the quickest honest ways to the next turn.
#include <set>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/DebugKeys.h"
#include "game/channel/LocalizationManager.h"
#include "game/channel/TranslatedText.h"
#include "game/ui/VelUIMgr.h"
#include "tests/game/MatchSceneHarness.h"

namespace feedback {

using engine::Ref;

// Every sound that sounded on some frame, by its object's name ("SoundEffect_" + clip).
class SoundLog final : public engine::Service {
  public:
    void AfterLateUpdate() override {
        for (const auto& source : engine::Audio::PlayingSources())
            heard.insert(source->gameObject().name());
    }
    bool Heard(const std::string& clip) const { return heard.count("SoundEffect_" + clip) > 0; }
    std::set<std::string> heard;
};

class FeedbackTest : public matchscene::MatchSceneTest {
  public:
    SoundLog& sounds = runtime.AddService(std::make_unique<SoundLog>());
    // The reward offer's looks and sounds need a host that offers videos.
    void BeforeTheMatch() override { OfferRewardedVideos(); }

    engine::InputService& Pointer() { return *runtime.FindService<engine::InputService>(); }
    Ref<engine::GameObject> Find(const std::string& path, const char* root = "HUD") {
        engine::GameObject* top = runtime.world().FindRoot(root);
        engine::Transform* found = top ? top->transform().Find(path) : nullptr;
        return found ? Ref<engine::GameObject>(found->gameObject()) : Ref<engine::GameObject>();
    }
    // A press and release over a control of the HUD, as the player makes it.
    void Tap(const std::string& path, const char* root = "HUD") {
        const auto control = Find(path, root);
        ASSERT_TRUE(control) << path;
        Pointer().MovePointer(control->GetComponent<engine::Image>()->ScreenRect().center());
        runtime.Step();
        Pointer().PressPointer();
        Pointer().ReleasePointer();
        runtime.Step();
    }
    void PressKey(engine::Key key) {
        Pointer().PressKey(key);
        runtime.Step();
    }
    // The pointer resting over a point of the world (no press).
    void PointAt(glm::vec3 world) {
        const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        Pointer().MovePointer(glm::vec2(screen.x, screen.y));
        runtime.RunFrames(2);
    }
    void PointAt(const Ref<Item>& item) {
        const auto collider = item->GetComponent<engine::BoxCollider>();
        PointAt(item->transform().TransformPoint(collider->center()));
    }

    Ref<engine::Text> TipWidget() { return VelUIMgr::Instance()->roundTipText; }
    // The tip line as the game wrote it (in Chinese) and as it shows.
    std::string Tip() { return TipWidget()->GetComponent<TranslatedText>()->Source(); }
    std::string TipShown() { return TipWidget()->text; }
    void English() {
        LocalizationManager::GetInstance().setLang(LocalizationManager::english);
        runtime.Step();
    }

    // Whether any renderer of the object glows with the hover light.
    static bool Lit(const engine::GameObject& object) {
        for (const auto& renderer : object.GetComponentsInChildren<engine::Renderer>(true)) {
            if (renderer->highlight() != glm::vec3(0.0f))
                return true;
        }
        return false;
    }

    // A new match in the same run: the scene loaded again and its boxes opened by the pointer.
    void NewMatch() {
        runtime.RequestSceneLoad("MainScene");
        runtime.RunFrames(2);
        while (!Pills()->CurrentPillContainers().empty()) {
            ASSERT_TRUE(Release(Pills()->CurrentPillContainers().front()->transform().position()));
            runtime.Step();
        }
        ASSERT_EQ(State(), RoundStates::PlayersTurn);
        Settle();
    }

    // The player swallows the candy; back when the opponent's turn has begun.
    void PlayerSwallows(const Ref<Pill>& pill) {
        ASSERT_TRUE(pill);
        ASSERT_TRUE(Release(pill));
        ASSERT_GT(TimeWhen([&] { return State() != RoundStates::PlayersTurn; }, 30.0), 0.0);
    }
    // Until the player's turn comes again (the opponent has taken its candy).
    void UntilPlayersTurn() {
        ASSERT_GT(TimeWhen([&] { return State() == RoundStates::PlayersTurn; }, 60.0), 0.0);
        Settle();
    }
};

}  // namespace feedback
