#pragma once
// The match's on-screen controls: the round tip line, the settings button and panel that pause
// the game and its sounds, and the reward button.
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Framework/SingletonBehaviour.h"

class VelUIMgr : public Framework::SingletonBehaviour<VelUIMgr> {
  public:
    engine::Ref<engine::Text> roundTipText;
    engine::Ref<engine::Button> settingbtn;
    engine::Ref<engine::GameObject> settingPanel;
    engine::Ref<engine::Button> rewardBtn;
    engine::Ref<engine::Button> backGameBtn;
    engine::Ref<engine::Button> backMainbtn;

    void Read(engine::Fields& fields) override;
    void Start() override;
    void Update() override;  // the reward button's look: spent for the round, or on offer

    void SetRoundTipText(bool isPlay);
    void SetRoundTipText(const std::string& text);
    // Without it a string literal would pick the bool overload.
    void SetRoundTipText(const char* text) { SetRoundTipText(std::string(text)); }
    void SettingPanelE(bool isO);
    void GamePause(bool isPaused);
    // The host offers rewarded videos (asked once, as the match starts): the reward button shows.
    bool RewardsOffered() const { return _rewardsOffered; }

  private:
    // Sounds ignore the time scale, so the pause holds them itself.
    void PauseSounds(bool paused);

    std::vector<engine::Ref<engine::AudioSource>> _pausedSounds;
    bool _rewardsOffered = false;
    bool _rewardShownSpent = false;  // the button shows the round's offer as taken
    glm::vec4 _rewardColor{1.0f};    // as authored
};
