#include "game/channel/Health.h"

#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "game/channel/Constant.h"

void Health::Read(engine::Fields& fields) {
    fields.Get("health", health);
    fields.Get("NextScene", NextScene);
}

void Health::OnApplicationStart() {
    engine::Runtime& runtime = engine::Runtime::Current();
    if (runtime.activeSceneName() != kSceneName && runtime.content().HasScene(kSceneName))
        engine::SceneManager::LoadScene(kSceneName);
}

void Health::Start() {
    const std::string ch = Constant::instance->getChannel();
    if (ch == "none" || ch == "overseas" || ch == "hwedu") {
        health->SetActive(false);
        engine::SceneManager::LoadScene(NextScene);
    } else {
        health->SetActive(true);
        engine::Transform* agency = health->transform().Find("Agency");
        const engine::Ref<engine::Text> text =
            agency ? agency->gameObject().GetComponent<engine::Text>()
                   : engine::Ref<engine::Text>();
        text->text = "著作权人：" + Constant::instance->getRuanZhu();
        StartRoutine(LoadNextSceneRoutine());
    }
    engine::Settings().SetString("lang",
                                 Constant::instance->getChannel() == "overseas" ? "en" : "zh");
}

engine::Routine Health::LoadNextSceneRoutine() {
    co_await engine::Wait(3.0f);
    engine::SceneManager::LoadScene(NextScene);
}
