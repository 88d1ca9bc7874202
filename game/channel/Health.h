#pragma once
// The start-up notice that every application start passes through. On most channels it names
// the copyright holder for three seconds; on "none", "overseas" and "hwedu" it moves on at once.
// It moves on to the scene the start asked for (a start elsewhere is routed through here), or
// else to NextScene. An authoring fault in the panel is an error line; the notice still moves on.
#include <string>

#include "engine/Engine.h"

class Health : public engine::Component {
  public:
    static constexpr const char* kSceneName = "health";

    engine::Ref<engine::GameObject> health;  // the notice panel
    std::string NextScene;

    void Read(engine::Fields& fields) override;
    void Start() override;

    // The application-start hook: any start elsewhere goes to the notice scene first, and the
    // notice hands over to that scene afterwards. Content without a notice scene is left where
    // it is.
    static void OnApplicationStart();

  private:
    void ShowCopyrightHolder();
    // The scene the start asked for, once; NextScene when the start began at the notice.
    std::string SceneAfterNotice() const;
    engine::Routine LoadNextSceneRoutine(std::string scene);
};
