#pragma once
// The start-up notice that every application start passes through. On most channels it names
// the copyright holder for three seconds; on "none", "overseas" and "hwedu" it moves on at once.
// It also resets the stored language to the channel's default.
#include <string>

#include "engine/Engine.h"

class Health : public engine::Component {
  public:
    static constexpr const char* kSceneName = "health";

    engine::Ref<engine::GameObject> health;  // the notice panel
    std::string NextScene;

    void Read(engine::Fields& fields) override;
    void Start() override;

    // The application-start hook: any start elsewhere goes to the notice scene first. Content
    // without a notice scene is left where it is.
    static void OnApplicationStart();

  private:
    engine::Routine LoadNextSceneRoutine();
};
