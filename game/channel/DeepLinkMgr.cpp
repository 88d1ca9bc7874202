#include "game/channel/DeepLinkMgr.h"

#include "game/Scripts/ExtraItemOffer.h"
#include "game/channel/ClickRewardPanel.h"

engine::Ref<DeepLinkMgr> DeepLinkMgr::instance;

void rewardPre::Read(engine::Fields& fields) {
    fields.Get("rewardPanel_L", rewardPanel_L);
    fields.Get("rewardPanel_P", rewardPanel_P);
}

void DeepLinkMgr::Read(engine::Fields& fields) {
    fields.Get("timer", timer);
    fields.Get("isEnable", isEnable);
    fields.Get("isLandscape", isLandscape);
    fields.Get("rewardPanels", rewardPanels);
}

// The first scheduler lives on across scene loads; the copy a later load of its scene makes goes,
// leaving that scene's panels to it (the ones it had went with their scene).
void DeepLinkMgr::Awake() {
    if (instance && instance.TryGet() != this) {
        instance->rewardPanels = rewardPanels;
        instance->_missingPanelTold = false;
        engine::Destroy(gameObject());
        return;
    }
    instance = engine::Ref<DeepLinkMgr>(this);
    engine::DontDestroyOnLoad(gameObject());
}

void DeepLinkMgr::Start() {
    StartRewardRoutine();
}

void DeepLinkMgr::OnDisable() {
    StopRewardRoutine();
}

void DeepLinkMgr::StartRewardRoutine() {
    if (!rewardRoutine.IsRunning())
        rewardRoutine = StartRoutine(RewardLoop());
}

void DeepLinkMgr::StopRewardRoutine() {
    if (rewardRoutine.IsRunning())
        StopRoutine(rewardRoutine);
    rewardRoutine = engine::RoutineHandle();
}

const engine::Ref<engine::GameObject>& DeepLinkMgr::OrientationPanel() const {
    return isLandscape ? rewardPanels.rewardPanel_L : rewardPanels.rewardPanel_P;
}

bool DeepLinkMgr::PromptPossible() const {
    const engine::Ref<engine::GameObject>& panel = OrientationPanel();
    if (panel)
        return true;
    const bool unassigned = panel.Identity() == nullptr;
    return unassigned && !_missingPanelTold;
}

// A scene whose panels are gone (they went with the scene that authored them) waits quietly
// until a scene with panels loads.
engine::Routine DeepLinkMgr::RewardLoop() {
    for (;;) {
        // A reward won and not yet given is enough: no prompt until it has been.
        co_await engine::WaitUntil(
            [this] { return isEnable && PromptPossible() && !ExtraItemOffer::Kept(); });
        co_await engine::Wait(timer);
        engine::Log::Info("开始显示奖励面板");
        if (isEnable && PromptPossible() && !ExtraItemOffer::Kept()) {
            ShowPanel();
            co_await engine::WaitUntil(
                [this] { return !currentPanel || !currentPanel->activeSelf(); });
        }
    }
}

void DeepLinkMgr::ShowPanel() {
    currentPanel = OrientationPanel();
    if (!currentPanel) {
        engine::Log::Warning("当前方向的奖励面板未赋值");
        _missingPanelTold = true;
        return;
    }
    currentPanel->SetActive(true);
    if (const auto panel = currentPanel->GetComponent<ClickRewardPanel>())
        panel->OpenPanel();
    else
        engine::Log::Warning("ClickRewardPanel 脚本未挂在面板");
}
