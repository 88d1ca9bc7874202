#pragma once
// The reward prompt scheduler, one for the whole run: while prompts are wanted it shows the
// prompt panel of the screen's orientation every `timer` seconds after the last one closed.
// The panels are the loaded scene's: each scene that authors a scheduler hands its panels to the
// one that lives on, and a scene without them has no prompts.
#include "engine/Engine.h"

// The two prompt panels, one per screen orientation.
struct rewardPre {
    engine::Ref<engine::GameObject> rewardPanel_L;  // landscape
    engine::Ref<engine::GameObject> rewardPanel_P;  // portrait

    void Read(engine::Fields& fields);
};

class DeepLinkMgr : public engine::Component {
  public:
    static engine::Ref<DeepLinkMgr> instance;

    float timer = 5.0f;
    bool isEnable = false;
    bool isLandscape = false;
    rewardPre rewardPanels;
    engine::RoutineHandle rewardRoutine;
    engine::Ref<engine::GameObject> currentPanel;

    void Read(engine::Fields& fields) override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void StartRewardRoutine();
    void StopRewardRoutine();

  private:
    engine::Routine RewardLoop();
    void ShowPanel();
    const engine::Ref<engine::GameObject>& OrientationPanel() const;
    // A live panel to show, or an unassigned one not yet reported.
    bool PromptPossible() const;

    bool _missingPanelTold = false;  // the unassigned panel of this scene was reported
};
