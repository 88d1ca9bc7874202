#pragma once
// Full-screen effects tied to the bodies: after the last death it leaves for the end scene.
#include <string>

#include "engine/Engine.h"
#include "game/Framework/SingletonBehaviour.h"

class PostProcessingManager : public Framework::SingletonBehaviour<PostProcessingManager> {
  public:
    void Read(engine::Fields& fields) override;

    engine::Routine DeathVolume(bool isLastDeath);
    void HeartbeatVolume(bool isPlayer);

  private:
    std::string _endScene;
};
