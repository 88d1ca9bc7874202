#include "game/channel/Health.h"

#include <memory>
#include <optional>

#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "game/channel/Constant.h"
#include "game/channel/LocalizationManager.h"

// The scene a start asked for before it was routed through the notice; it outlives the scene
// loads of the run and is handed over once.
struct NoticeHandOver final : engine::Service {
    std::optional<std::string> sceneAsked;
};

void Health::Read(engine::Fields& fields) {
    fields.Get("health", health);
    fields.Get("NextScene", NextScene);
}

void Health::OnApplicationStart() {
    engine::Runtime& runtime = engine::Runtime::Current();
    if (runtime.activeSceneName() == kSceneName || !runtime.content().HasScene(kSceneName))
        return;
    auto handOver = std::make_unique<NoticeHandOver>();
    handOver->sceneAsked = runtime.activeSceneName();
    runtime.AddService(std::move(handOver));
    engine::SceneManager::LoadScene(kSceneName);
}

std::string Health::SceneAfterNotice() const {
    auto* handOver = engine::Runtime::Current().FindService<NoticeHandOver>();
    if (handOver == nullptr || !handOver->sceneAsked)
        return NextScene;
    std::string asked = std::move(*handOver->sceneAsked);
    handOver->sceneAsked.reset();
    return asked;
}

void Health::Start() {
    const std::string next = SceneAfterNotice();
    const std::string ch = Constant::instance->getChannel();
    // Only a first start takes the channel's language; after that the player's choice stays.
    engine::SettingsStore& settings = engine::Settings();
    if (!settings.HasKey("lang"))
        settings.SetString(
            "lang", ch == "overseas" ? LocalizationManager::english : LocalizationManager::chinese);
    const bool noticeShown = ch != "none" && ch != "overseas" && ch != "hwedu";
    if (health) {
        health->SetActive(noticeShown);
    } else {
        engine::Log::Error(engine::Runtime::Current().content().ScenePath(kSceneName).string() +
                           ": Health.health: no notice panel");
    }
    if (!noticeShown) {
        engine::SceneManager::LoadScene(next);
        return;
    }
    ShowCopyrightHolder();
    StartRoutine(LoadNextSceneRoutine(next));
}

void Health::ShowCopyrightHolder() {
    engine::Transform* agency = health ? health->transform().Find("Agency") : nullptr;
    const engine::Ref<engine::Text> text =
        agency ? agency->gameObject().GetComponent<engine::Text>() : engine::Ref<engine::Text>();
    if (!text) {
        if (health)
            engine::Log::Error(
                engine::Runtime::Current().content().ScenePath(kSceneName).string() +
                ": Health.health: the notice panel has no child \"Agency\" with a text");
        return;
    }
    // The holder's name is a setting in Chinese; the table may give it in English too.
    LocalizationManager& language = LocalizationManager::GetInstance();
    text->text =
        language.Translate("著作权人：") + language.Translate(Constant::instance->getRuanZhu());
}

engine::Routine Health::LoadNextSceneRoutine(std::string scene) {
    co_await engine::Wait(3.0f);
    engine::SceneManager::LoadScene(scene);
}
